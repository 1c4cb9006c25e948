/*
 * Shows the allowed note values as check boxes, a column for each kind and a row for each length
 * from 1/1 to 1/64, and converts them to and from four bit masks. Row z of a column is bit z of
 * its mask, so 1/8 is bit 3. Where hatZeile denies a row, boxen_ keeps a null pointer, which the
 * loops over the grid have to skip.
 */
#include "midi/notenwerteraster.h"

#include "common/qttext.h"
#include "common/steuerid.h"
#include "common/texte.h"
#include "common/textids.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace klav {

namespace {
// Must agree with the second dimension of boxen_ in the header; a column may have at most 8 rows
// to fit its uint8_t mask.
constexpr int Zeilen = 7;
// Rows that each column has: triplets start at 1/2, double dots end at 1/32.
bool hatZeile(int spalte, int zeile) {
    if (spalte == 1) return zeile >= 1;
    if (spalte == 3) return zeile <= 5;
    return true;
}
} // namespace

NotenwerteRaster::NotenwerteRaster(QWidget* parent) : QWidget(parent) {
    auto* gitter = new QGridLayout(this);
    gitter->addWidget(new QLabel(QtString(Text(txt::ZulaessigeNotenwerte))), 0, 0, 1, 5);
    gitter->addWidget(new QLabel(QtString(Text(txt::SpalteNoten))), 2, 1);
    gitter->addWidget(new QLabel(QtString(Text(txt::SpalteTriolen))), 2, 2);
    gitter->addWidget(new QLabel(QtString(Text(txt::SpaltePunktierungen))), 1, 3, 1, 2);
    gitter->addWidget(new QLabel(QtString(Text(txt::SpalteEinfach))), 2, 3);
    gitter->addWidget(new QLabel(QtString(Text(txt::SpalteDoppelt))), 2, 4);
    for (int z = 0; z < Zeilen; ++z) {
        gitter->addWidget(new QLabel(QStringLiteral("1/%1").arg(1 << z)), 3 + z, 0);
        for (int s = 0; s < 4; ++s) {
            if (!hatZeile(s, z)) continue;
            auto* b = new QCheckBox;
            // The column comes first, then the row: the triplet box of the row 1/8 is wert_1_3.
            b->setObjectName(QStringLiteral("wert_%1_%2").arg(s).arg(z));
            boxen_[s][z] = b;
            gitter->addWidget(b, 3 + z, 1 + s);
        }
    }
    // The whole note is always allowed.
    boxen_[0][0]->setChecked(true);
    boxen_[0][0]->setEnabled(false);
    auto* alle = MitId(new QPushButton(QText(txt::AlleZulassen)), txt::AlleZulassen);
    gitter->addWidget(alle, 3 + Zeilen, 0, 1, 5);
    connect(alle, &QPushButton::clicked, this, &NotenwerteRaster::alleZulassen);
}

void NotenwerteRaster::setzeWerte(uint8_t plain, uint8_t triplets, uint8_t dotted,
                                  uint8_t doubleDotted) {
    // Disabling a box stops the user but not setChecked, so bit 0 is forced in here; a plain mask
    // of 0 would otherwise clear the whole note, which the user cannot click on again.
    const uint8_t masken[4] = {static_cast<uint8_t>(plain | 1), triplets, dotted, doubleDotted};
    // Bits without a box are dropped, such as bit 0 of the triplets, and read back as 0.
    for (int s = 0; s < 4; ++s)
        for (int z = 0; z < Zeilen; ++z)
            if (boxen_[s][z]) boxen_[s][z]->setChecked((masken[s] >> z) & 1);
}

// Gathers the checked rows of one column: with only 1/2 and 1/4 checked, bits 1 and 2 give 2 + 4 =
// 6.
uint8_t NotenwerteRaster::maske(int spalte) const {
    uint8_t m = 0;
    for (int z = 0; z < Zeilen; ++z)
        if (boxen_[spalte][z] && boxen_[spalte][z]->isChecked()) m |= static_cast<uint8_t>(1 << z);
    return m;
}

uint8_t NotenwerteRaster::plain() const {
    // Keeps the whole note in the result even if its box was cleared through box().
    return maske(0) | 1;
}
uint8_t NotenwerteRaster::triplets() const {
    return maske(1);
}
uint8_t NotenwerteRaster::dotted() const {
    return maske(2);
}
uint8_t NotenwerteRaster::doubleDotted() const {
    return maske(3);
}

void NotenwerteRaster::alleZulassen() {
    for (auto& spalte : boxen_)
        for (QCheckBox* b : spalte)
            if (b) b->setChecked(true);
}

} // namespace klav
