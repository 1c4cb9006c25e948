/*
 * Prints a document as plain text, going down from the piece through movements and voices to the
 * single entries. Each record is collected in a Zeile, which puts its name=value pairs into a
 * string and writes them out in one go at the end. The fields after an entry's offset depend on
 * its kind, which felderDerArt decides. Text values go in as they are, without quotes.
 */
#include "ausgabe.h"

#include "score/kvd.h"

#include <string>

namespace klav {

namespace {

// Nothing reaches the file until aus is called. Zeile("voice 0 1").feld("transpose", -2) holds
// "voice 0 1 transpose=-2".
class Zeile {
  public:
    explicit Zeile(std::string anfang) : text_(std::move(anfang)) {}
    // Flags and counts share this path as long long, so true is written as 1. Returning the object
    // itself allows the chained calls.
    Zeile& feld(const char* name, long long wert) {
        text_ += ' ';
        text_ += name;
        text_ += '=';
        text_ += std::to_string(wert);
        return *this;
    }
    Zeile& text(const char* name, const std::string& wert) {
        text_ += ' ';
        text_ += name;
        text_ += '=';
        text_ += wert;
        return *this;
    }
    // Writes only the size of the text, not its content. An absent text gives "none" and an empty
    // one 0, so the two stay distinguishable.
    Zeile& laenge(const char* name, const std::optional<std::string>& t) {
        return text(name, t ? std::to_string(t->size()) : "none");
    }
    void aus(std::FILE* f) const { std::fprintf(f, "%s\n", text_.c_str()); }

  private:
    std::string text_;
};

// Appends to a line that already holds kind and offset. A kind without its own case here comes out
// as raw bits, so a new kind with fields needs a case to be listed by name.
void felderDerArt(Zeile& z, const NOTE& n) {
    switch (n.kind()) {
    case ArtC:
    case ArtD:
    case ArtE:
    case ArtF:
    case ArtG:
    case ArtA:
    case ArtH:
    case ArtPause:
        // Rests share the case of the notes and print the same fields, octave and accidental
        // included.
        z.feld("duration", n.duration())
            .feld("accidental", n.accidental())
            .feld("ornament", n.ornament())
            .feld("dynamic", n.dynamic())
            .feld("slur", n.slur())
            .feld("dots", n.dots())
            .feld("markV", n.markV())
            .feld("octave", n.octave())
            .feld("reserved", n.reserved());
        break;
    case ArtSchluessel:
        z.feld("clefType", n.clefType()).feld("clefOctave", n.clefOctave());
        break;
    case ArtTonart:
        z.feld("keyAccidentals", n.keyAccidentals()).feld("keyMode", n.keyMode());
        break;
    case ArtTakt:
        z.feld("meterNum", n.meterNum()).feld("meterDen", n.meterDen());
        break;
    case ArtTaktstrich:
        z.feld("barType", n.barType());
        break;
    case ArtTempo:
        z.feld("tempoBpm", n.tempoBpm()).feld("tempoUnit", n.tempoUnit());
        break;
    case ArtLiedtext:
        z.feld("lyricAnchor", n.lyricAnchor())
            .feld("lyricPlace", n.lyricPlace())
            .feld("lyricAlign", n.lyricAlign())
            .feld("wordCount", n.wordCount())
            .feld("firstWord", n.firstWord());
        break;
    default: {
        // Kinds without fields: the bits after the kind as they are.
        char hex[24];
        // The shift drops the lowest 22 bits: a value of 5 << 22 is printed as bits=0x5. The
        // longest result, "0x" with 16 digits and the closing zero, takes 19 of the 24 characters.
        std::snprintf(hex, sizeof hex, "0x%llx", static_cast<unsigned long long>(n.wert() >> 22));
        z.text("bits", hex);
    }
    }
}

} // namespace

void SchreibeDokument(const KVD& dok, std::FILE* aus) {
    const STUECK& p = dok.piece;
    Zeile("piece")
        .text("title", p.title())
        .text("composer", p.composer())
        .feld("useDefaultLayout", p.useDefaultLayout())
        .feld("useDefaultChannels", p.useDefaultChannels())
        .feld("useDefaultSystems", p.useDefaultSystems())
        .feld("useDefaultDynamics", p.useDefaultDynamics())
        .feld("movementCount", static_cast<long long>(p.saetze.size()))
        .feld("elemskipFixed", p.elemskipFixed())
        .feld("elemskip", p.elemskip())
        .aus(aus);
    // Numbers in the output are positions in the vectors and count from 0. movementCount=2 is thus
    // followed by "movement 0" and "movement 1", each with its voices directly after it.
    for (std::size_t s = 0; s < p.saetze.size(); ++s) {
        const SATZ& satz = p.saetze[s];
        const std::string sn = std::to_string(s);
        Zeile("movement " + sn)
            .text("title", satz.title())
            .text("composer", satz.composer())
            .feld("usePieceChannels", satz.usePieceChannels())
            .feld("usePieceSystems", satz.usePieceSystems())
            .feld("usePieceDynamics", satz.usePieceDynamics())
            .feld("voiceCount", static_cast<long long>(satz.stimmen.size()))
            .laenge("noteText", satz.noteText)
            .laenge("verseText", satz.verseText)
            .aus(aus);
        for (std::size_t v = 0; v < satz.stimmen.size(); ++v) {
            const STIMME& st = satz.stimmen[v];
            // Repeated at the start of every entry, so each line can be placed without the lines
            // above it: "entry 0 2 15" is the sixteenth entry of the third voice in the first
            // movement.
            const std::string vn = sn + " " + std::to_string(v);
            Zeile("voice " + vn)
                .text("name", st.name())
                .feld("transpose", st.transpose())
                .feld("midiChannel", st.midiChannel())
                .text("waveInstrument", st.waveInstrument())
                .feld("system", st.system())
                .feld("subSystem", st.subSystem())
                .feld("stemDirection", st.stemDirection())
                .feld("useMovementDynamics", st.useMovementDynamics())
                .feld("noteCount", static_cast<long long>(st.noten.size()))
                .aus(aus);
            for (std::size_t i = 0; i < st.noten.size(); ++i) {
                const NOTE& n = st.noten[i];
                Zeile z("entry " + vn + " " + std::to_string(i));
                // These three are read from an entry of whatever kind; the fields that depend on
                // the kind must come after them.
                z.feld("kind", n.kind())
                    .feld("offsetNum", n.offsetNum())
                    .feld("offsetDen", n.offsetDen());
                felderDerArt(z, n);
                z.aus(aus);
            }
        }
    }
}

} // namespace klav
