/*
 * Builds score entries and ranks those that share a moment. Every builder starts in mitArt, which
 * sets kind and offset on a zeroed entry, then adds the fields of that kind; whatever is not set
 * stays 0. The kinds reuse the same bits from 22 up, so a setter of another kind would overwrite
 * them.
 */
#include "score/note.h"

namespace klav {

namespace {
NOTE mitArt(unsigned art, unsigned num, unsigned den) {
    NOTE n;
    n.setOffsetNum(num);
    n.setOffsetDen(den);
    n.setKind(art);
    return n;
}
} // namespace

NOTE NeueNote(unsigned step, int accidental, unsigned octave, unsigned duration, unsigned offsetNum,
              unsigned offsetDen) {
    NOTE n = mitArt(step, offsetNum, offsetDen);
    n.setDuration(duration);
    n.setAccidental(accidental);
    n.setDynamic(KeineDynamik);
    // Must be set, because the zero left by mitArt is BogenAnfang and would begin a slur here.
    n.setSlur(KeinBogen);
    n.setOctave(octave);
    return n;
}

NOTE NeuePause(unsigned duration, unsigned offsetNum, unsigned offsetDen) {
    NOTE n = mitArt(ArtPause, offsetNum, offsetDen);
    n.setDuration(duration);
    n.setDynamic(KeineDynamik);
    n.setSlur(KeinBogen);
    return n;
}

NOTE NeuerSchluessel(unsigned clefType, int clefOctave) {
    NOTE n = mitArt(ArtSchluessel, 0, 1);
    // Clef type fills bits 22 to 25, where a note keeps part of its duration.
    n.setClefType(clefType);
    n.setClefOctave(clefOctave);
    return n;
}

NOTE NeueTonart(int keyAccidentals, unsigned keyMode) {
    NOTE n = mitArt(ArtTonart, 0, 1);
    n.setKeyAccidentals(keyAccidentals);
    n.setKeyMode(keyMode);
    return n;
}

NOTE NeuerTakt(unsigned meterNum, unsigned meterDen) {
    NOTE n = mitArt(ArtTakt, 0, 1);
    n.setMeterNum(meterNum);
    n.setMeterDen(meterDen);
    return n;
}

NOTE NeuerTaktstrich(unsigned barType, unsigned offsetNum, unsigned offsetDen) {
    NOTE n = mitArt(ArtTaktstrich, offsetNum, offsetDen);
    n.setBarType(barType);
    return n;
}

NOTE NeuesTempo(unsigned bpm, unsigned unit) {
    NOTE n = mitArt(ArtTempo, 0, 1);
    n.setTempoBpm(bpm);
    n.setTempoUnit(unit);
    return n;
}

int RangImMoment(const NOTE& n) {
    // The rank does not follow the kind number: tempo is kind 12 but ranks 2, before meter, kind
    // 10 with rank 3.
    switch (n.kind()) {
    case ArtSchluessel:
        return 0;
    case ArtTonart:
        return 1;
    case ArtTempo:
        return 2;
    case ArtTakt:
        return 3;
    case ArtTaktstrich:
        return 4;
    case ArtLiedtext:
        return 5;
    default:
        return 6;
    }
}

} // namespace klav
