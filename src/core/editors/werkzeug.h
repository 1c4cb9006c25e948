// WERKZEUG: the tool of the graphical editor, shared by the editor and its tool bar.
// It lives in memory only; the editor owns it and clears it, the tool bar fills it.
#pragma once

#include <cstdint>

namespace klav {

class KVD;

struct WERKZEUG {
    int32_t insertMode = 0;
    int16_t toolKind = 0; // 0 note or rest, 1 clef .. 6 lyrics
    int32_t noteValueOn = 0;
    int16_t durationIndex = 0; // 0..6 notes 1/1..1/64, 7..13 rests
    int32_t accidentalOn = 0;
    int16_t accidentalIndex = 0; // accidental + 2
    int32_t dotsOn = 0;
    int16_t dotsIndex = 0; // 0 triplet, 1 dot, 2 two dots, 3 neither
    int32_t slurOn = 0;
    int16_t slurValue = 0;
    int32_t dynamicOn = 0;
    int16_t dynamicValue = 0;
    int32_t ornamentOn = 0;
    int16_t ornamentValue = 0;
    int16_t clefValue = 0;
    int16_t keyValue = 0; // keyAccidentals + 7
    int16_t modeValue = 0;
    int32_t allaBreveOn = 0;
    int32_t commonTimeOn = 0;
    int16_t meterNumValue = 0;
    int16_t meterDenValue = 0;
    int16_t barValue = 0;
    int16_t tempoUnitIndex = 0;
    uint16_t tempoValue = 0;
    int16_t lyricAnchorValue = 0;
    int16_t lyricPlaceValue = 0;
    int16_t lyricAlignValue = 0;
    int16_t wordCountValue = 0;
    uint16_t firstWordValue = 0;
    int16_t pointerId = 0; // 3100, or 3101 + durationIndex
    uint16_t movement = 0;
    KVD* document = nullptr;
};

} // namespace klav
