// A writer of "KVD020" files straight from the byte layout, independent of the
// program's own records: it knows only offsets and sizes.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace klav::test {

struct RohStimme {
    std::vector<uint8_t> block = std::vector<uint8_t>(415, 0);
    std::vector<uint64_t> noten; // 56-bit values
};

struct RohSatz {
    std::vector<uint8_t> block = std::vector<uint8_t>(2423, 0);
    std::vector<RohStimme> stimmen;
    std::vector<uint8_t> noteText; // with its NUL; empty = none
    std::vector<uint8_t> verseText;
};

struct RohDokument {
    std::vector<uint8_t> block = std::vector<uint8_t>(2559, 0);
    std::vector<RohSatz> saetze;
    bool mitAnhang = true;
    int32_t elemskipFixed = 0;
    int32_t elemskip = 0;
};

inline void setze32(std::vector<uint8_t>& b, std::size_t o, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[o + i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void setzeText(std::vector<uint8_t>& b, std::size_t o, const std::string& t) {
    std::memcpy(b.data() + o, t.data(), t.size());
}

inline std::vector<uint8_t> Schreibe(const RohDokument& d) {
    std::vector<uint8_t> aus = {'K', 'V', 'D', '0', '2', '0'};
    auto haenge = [&](const std::vector<uint8_t>& b) { aus.insert(aus.end(), b.begin(), b.end()); };
    auto haenge32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            aus.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    std::vector<uint8_t> stueck = d.block;
    stueck[2554] = static_cast<uint8_t>(d.saetze.size());
    haenge(stueck);
    for (const auto& s : d.saetze) {
        std::vector<uint8_t> satz = s.block;
        satz[2418] = static_cast<uint8_t>(s.stimmen.size());
        haenge(satz);
        for (const auto& v : s.stimmen) {
            std::vector<uint8_t> stimme = v.block;
            setze32(stimme, 407, static_cast<uint32_t>(v.noten.size()));
            haenge(stimme);
            for (uint64_t n : v.noten)
                for (int i = 0; i < 7; ++i)
                    aus.push_back(static_cast<uint8_t>(n >> (8 * i)));
        }
    }
    if (!d.mitAnhang) return aus;
    for (const auto& s : d.saetze) {
        haenge32(static_cast<uint32_t>(s.noteText.size()));
        haenge(s.noteText);
        haenge32(static_cast<uint32_t>(s.verseText.size()));
        haenge(s.verseText);
    }
    haenge32(static_cast<uint32_t>(d.elemskipFixed));
    haenge32(static_cast<uint32_t>(d.elemskip));
    return aus;
}

// One entry from its fields: offset, kind, and the kind's bits from bit 22 on.
inline uint64_t Eintrag(uint64_t num, uint64_t den, uint64_t art, uint64_t rest) {
    return num | (den << 9) | (art << 18) | (rest << 22);
}

// A sample piece that uses every kind of entry and every record field.
inline RohDokument Beispiel() {
    RohDokument d;
    setzeText(d.block, 0, "Sonate in F");
    setzeText(d.block, 128, "Anna Musterfrau");
    setze32(d.block, 256, 1);  // useDefaultLayout
    d.block[260] = 'a';        // something in the layout block
    setze32(d.block, 2540, 1); // useDefaultDynamics
    d.block[2544] = 100;       // dynamics level fff
    d.elemskipFixed = 1;
    d.elemskip = 350;
    for (int s = 0; s < 2; ++s) {
        RohSatz satz;
        setzeText(satz.block, 0, s == 0 ? "Allegro" : "Adagio ma non troppo");
        setze32(satz.block, 256, 1);
        setze32(satz.block, 2356, 0);
        setze32(satz.block, 2404, 1);
        satz.block[2360] = 7; // systems
        for (int v = 0; v < 2; ++v) {
            RohStimme st;
            setzeText(st.block, 0, v == 0 ? "Sopran" : "Baß");
            st.block[128] = static_cast<uint8_t>(-3); // transpose
            st.block[129] = static_cast<uint8_t>(v + 4);
            setzeText(st.block, 130, "Flöte");
            st.block[390] = 1;
            st.block[391] = static_cast<uint8_t>(v + 1);
            st.block[392] = 2;
            setze32(st.block, 393, 1);
            st.noten = {
                Eintrag(0, 1, 8, 6 | (7u << 4)),        // bass clef, 8 below (-1)
                Eintrag(0, 1, 9, 0xE | (1u << 4)),      // 2 flats, minor
                Eintrag(0, 1, 12, 96 | (4ull << 16)),   // quarter = 96
                Eintrag(0, 1, 10, 254 | (254ull << 8)), // common time
                // a note: a, flat, duration 8, ornament 11, dynamic 7, slur 0, dotted, markV,
                // octave 7
                Eintrag(0, 1, 5,
                        8 | (7ull << 8) | (11ull << 11) | (7ull << 19) | (0ull << 23) |
                            (1ull << 25) | (1ull << 27) | (7ull << 28)),
                Eintrag(3, 16, 7, 16 | (5ull << 19) | (1ull << 23)), // rest
                Eintrag(1, 4, 11, 5),                                // repeat end
                Eintrag(0, 1, 13, 2 | (1u << 2) | (1u << 8) | (2ull << 10) | (300ull << 18)),
                Eintrag(0, 1, 14, 0x12345), // unassigned kind
            };
            satz.stimmen.push_back(st);
        }
        if (s == 0) {
            std::string t = "Ky-ri-e e-lei-son";
            satz.noteText.assign(t.begin(), t.end());
            satz.noteText.push_back(0);
        }
        satz.verseText = {0}; // empty text, not none
        d.saetze.push_back(satz);
    }
    RohStimme leer; // a voice with no entries
    setzeText(leer.block, 0, "leer");
    d.saetze[1].stimmen.push_back(leer);
    return d;
}

} // namespace klav::test
