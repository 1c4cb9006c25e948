// NOTE: the 7-byte score entry, read as one 56-bit little-endian value.
#pragma once

#include "common/zeit.h"

#include <cstdint>
#include <cstring>

namespace klav {

enum NotenArt : uint8_t {
    ArtC = 0,
    ArtD = 1,
    ArtE = 2,
    ArtF = 3,
    ArtG = 4,
    ArtA = 5,
    ArtH = 6,
    ArtPause = 7,
    ArtSchluessel = 8,
    ArtTonart = 9,
    ArtTakt = 10,
    ArtTaktstrich = 11,
    ArtTempo = 12,
    ArtLiedtext = 13,
};

constexpr uint8_t KeineDynamik = 5;
// slur: a slur begins at this note, no mark, a slur ends at this note.
constexpr uint8_t BogenAnfang = 0;
constexpr uint8_t KeinBogen = 1;
constexpr uint8_t BogenEnde = 2;
constexpr uint8_t TaktAllaBreve = 255;
constexpr uint8_t TaktC = 254;

// The 7 little-endian bytes of an entry as a number and back; on a little-endian host
// they are copied as they stand (every field access goes through here, so this is the
// hot path of every pass over a voice).
inline uint64_t LiesLE7(const uint8_t* b) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // Read in the pieces the write below stores (4, 2 and 1 bytes), straight into
    // registers: a copy of seven bytes into a zeroed word goes through memory, and a
    // read spanning several stores waits for all of them, on every field access.
    uint32_t unten;
    uint16_t mitte;
    std::memcpy(&unten, b, 4);
    std::memcpy(&mitte, b + 4, 2);
    return unten | uint64_t{mitte} << 32 | uint64_t{b[6]} << 48;
#else
    uint64_t w = 0;
    for (int i = 6; i >= 0; --i)
        w = (w << 8) | b[i];
    return w;
#endif
}
inline void SchreibeLE7(uint8_t* b, uint64_t w) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    const uint32_t unten = static_cast<uint32_t>(w);
    const uint16_t mitte = static_cast<uint16_t>(w >> 32);
    std::memcpy(b, &unten, 4);
    std::memcpy(b + 4, &mitte, 2);
    b[6] = static_cast<uint8_t>(w >> 48);
#else
    for (int i = 0; i < 7; ++i)
        b[i] = static_cast<uint8_t>(w >> (8 * i));
#endif
}

class NOTE {
  public:
    static constexpr int Groesse = 7;

    NOTE() = default;
    static NOTE ausBytes(const uint8_t* p) {
        NOTE n;
        for (int i = 0; i < Groesse; ++i)
            n.b_[i] = p[i];
        return n;
    }
    void inBytes(uint8_t* p) const {
        for (int i = 0; i < Groesse; ++i)
            p[i] = b_[i];
    }
    const uint8_t* bytes() const { return b_; }

    uint64_t wert() const { return LiesLE7(b_); }
    void setWert(uint64_t w) { SchreibeLE7(b_, w); }
    bool operator==(const NOTE& o) const { return wert() == o.wert(); }
    bool operator!=(const NOTE& o) const { return !(*this == o); }

    // Common fields.
    unsigned offsetNum() const { return feld(0, 9); }
    unsigned offsetDen() const { return feld(9, 9); }
    unsigned kind() const { return feld(18, 4); }
    void setOffsetNum(unsigned v) { setFeld(0, 9, v); }
    void setOffsetDen(unsigned v) { setFeld(9, 9, v); }
    void setKind(unsigned v) { setFeld(18, 4, v); }
    bool istTon() const { return kind() <= ArtH; }
    bool istNoteOderPause() const { return kind() <= ArtPause; }

    // Notes and rests (kind 0..7).
    unsigned duration() const { return feld(22, 8); }
    int accidental() const { return vorzeichenFeld(30, 3); }
    unsigned ornament() const { return feld(33, 8); }
    unsigned dynamic() const { return feld(41, 4); }
    unsigned slur() const { return feld(45, 2); }
    unsigned dots() const { return feld(47, 2); }
    unsigned markV() const { return feld(49, 1); }
    unsigned octave() const { return feld(50, 4); }
    unsigned reserved() const { return feld(54, 2); }
    void setDuration(unsigned v) { setFeld(22, 8, v); }
    void setAccidental(int v) { setFeld(30, 3, static_cast<unsigned>(v)); }
    void setOrnament(unsigned v) { setFeld(33, 8, v); }
    void setDynamic(unsigned v) { setFeld(41, 4, v); }
    void setSlur(unsigned v) { setFeld(45, 2, v); }
    void setDots(unsigned v) { setFeld(47, 2, v); }
    void setMarkV(unsigned v) { setFeld(49, 1, v); }
    void setOctave(unsigned v) { setFeld(50, 4, v); }

    // Clef (kind 8).
    unsigned clefType() const { return feld(22, 4); }
    int clefOctave() const { return vorzeichenFeld(26, 3); }
    void setClefType(unsigned v) { setFeld(22, 4, v); }
    void setClefOctave(int v) { setFeld(26, 3, static_cast<unsigned>(v)); }

    // Key signature (kind 9).
    int keyAccidentals() const { return vorzeichenFeld(22, 4); }
    unsigned keyMode() const { return feld(26, 6); }
    void setKeyAccidentals(int v) { setFeld(22, 4, static_cast<unsigned>(v)); }
    void setKeyMode(unsigned v) { setFeld(26, 6, v); }

    // Meter (kind 10).
    unsigned meterNum() const { return feld(22, 8); }
    unsigned meterDen() const { return feld(30, 8); }
    void setMeterNum(unsigned v) { setFeld(22, 8, v); }
    void setMeterDen(unsigned v) { setFeld(30, 8, v); }

    // Bar line (kind 11).
    unsigned barType() const { return feld(22, 8); }
    void setBarType(unsigned v) { setFeld(22, 8, v); }

    // Tempo (kind 12).
    unsigned tempoBpm() const { return feld(22, 16); }
    unsigned tempoUnit() const { return feld(38, 8); }
    void setTempoBpm(unsigned v) { setFeld(22, 16, v); }
    void setTempoUnit(unsigned v) { setFeld(38, 8, v); }

    // Lyrics reference (kind 13).
    unsigned lyricAnchor() const { return feld(22, 2); }
    unsigned lyricPlace() const { return feld(24, 6); }
    unsigned lyricAlign() const { return feld(30, 2); }
    unsigned wordCount() const { return feld(32, 8); }
    unsigned firstWord() const { return feld(40, 16); }
    void setLyricAnchor(unsigned v) { setFeld(22, 2, v); }
    void setLyricPlace(unsigned v) { setFeld(24, 6, v); }
    void setLyricAlign(unsigned v) { setFeld(30, 2, v); }
    void setWordCount(unsigned v) { setFeld(32, 8, v); }
    void setFirstWord(unsigned v) { setFeld(40, 16, v); }

    // Raw bit fields, for the fields above and for readers of other layouts.
    unsigned feld(int bit, int breite) const {
        return static_cast<unsigned>((wert() >> bit) & ((uint64_t{1} << breite) - 1));
    }
    int vorzeichenFeld(int bit, int breite) const {
        unsigned v = feld(bit, breite);
        unsigned vorzeichen = 1u << (breite - 1);
        return static_cast<int>(v ^ vorzeichen) - static_cast<int>(vorzeichen);
    }
    void setFeld(int bit, int breite, unsigned v) {
        uint64_t maske = ((uint64_t{1} << breite) - 1) << bit;
        setWert((wert() & ~maske) | ((static_cast<uint64_t>(v) << bit) & maske));
    }

  private:
    uint8_t b_[Groesse] = {};
};

static_assert(sizeof(NOTE) == NOTE::Groesse, "entry arrays are stored byte for byte");

// Entry constructors for the kinds, offset 0/1 unless given.
NOTE NeueNote(unsigned step, int accidental, unsigned octave, unsigned duration,
              unsigned offsetNum = 0, unsigned offsetDen = 1);
NOTE NeuePause(unsigned duration, unsigned offsetNum = 0, unsigned offsetDen = 1);
NOTE NeuerSchluessel(unsigned clefType, int clefOctave = 0);
NOTE NeueTonart(int keyAccidentals, unsigned keyMode = 0);
NOTE NeuerTakt(unsigned meterNum, unsigned meterDen);
NOTE NeuerTaktstrich(unsigned barType, unsigned offsetNum = 0, unsigned offsetDen = 1);
NOTE NeuesTempo(unsigned bpm, unsigned unit);

// Order of the entries of one moment: clef, key, tempo, meter, bar line, lyrics, then
// notes and rests.
int RangImMoment(const NOTE& n);

// The entry's offset from the previous entry in ticks of ganze per whole note.
inline long OffsetTicks(const NOTE& n, long ganze = TicksProGanze) {
    return BruchTicks(n.offsetNum(), n.offsetDen(), ganze);
}
// The entry sounds or stands at the same moment as the previous one (a chord member,
// a mark on the note).
inline bool ImSelbenMoment(const NOTE& n) {
    return OffsetTicks(n) == 0;
}

} // namespace klav
