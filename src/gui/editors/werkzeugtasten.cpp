/*
 * Holds the fixed table that pairs command numbers with keys, and a test that picks out the digit
 * keys among them. The table is returned whole, so a caller that must leave the digits to entry
 * fields has to apply the test itself.
 */
#include "editors/werkzeugtasten.h"

namespace klav {

const std::vector<TastenBefehl>& WerkzeugTasten() {
    // The ids skip 11524, so position and id drift apart: 11523 is entry 22 and 11525 is entry 23.
    // Search by id instead of computing an index.
    static const std::vector<TastenBefehl> tasten = {
        {11501, Qt::Key_F12},       {11502, Qt::Key_F4},        {11503, Qt::Key_F5},
        {11504, Qt::Key_F6},        {11505, Qt::Key_F7},        {11506, Qt::Key_F8},
        {11507, Qt::Key_F9},        {11508, Qt::Key_F11},       {11509, Qt::Key_N},
        {11510, Qt::Key_R},         {11511, Qt::Key_1},         {11512, Qt::Key_2},
        {11513, Qt::Key_4},         {11514, Qt::Key_8},         {11515, Qt::Key_6},
        {11516, Qt::Key_V},         {11517, QKeySequence("#")}, {11518, QKeySequence("=")},
        {11519, Qt::Key_B},         {11520, Qt::Key_3},         {11521, QKeySequence(".")},
        {11522, QKeySequence(":")}, {11523, QKeySequence("(")}, {11525, QKeySequence(")")},
        {11526, Qt::Key_D},         {11527, Qt::Key_F},         {11528, QKeySequence("<")},
        {11529, QKeySequence(">")}, {11530, Qt::Key_P},         {11531, Qt::Key_O},
    };
    return tasten;
}

// The digit commands are not one block: 11520, the key 3, lies apart from 11511 to 11515.
bool NurImEditor(int id) {
    return (id >= 11511 && id <= 11515) || id == 11520;
}

} // namespace klav
