// Import of first-version documents: a main file "KVD010"/"KVD011" with the
// piece and its movements, and one note file of 8-byte records per voice.
#include "common/brueche.h"
#include "common/pfad.h"
#include "common/texte.h"
#include "common/utf8.h"
#include "score/kvd.h"
#include "score/lader.h"
#include "score/quelle.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace klav {

namespace {

constexpr std::size_t KennungLaenge = 6;
constexpr std::size_t TextLaenge = 50;
constexpr std::size_t LayoutBlock = 128;
// One record ends where its controller blocks end: 925 + 16 * 34 = 1469. The offset of the next
// movement lies directly behind these bytes and is not counted here.
constexpr std::size_t SatzLaenge = 1469;
constexpr int MaxAlteStimmen = 16;

// Movement record offsets.
constexpr std::size_t SatzTitel = 1;
constexpr std::size_t TonartName = 51;
constexpr std::size_t TaktZaehler = 55;
constexpr std::size_t TaktNenner = 56;
constexpr std::size_t Auftakt = 57;
constexpr std::size_t Tempo = 59;
constexpr std::size_t StimmenAnzahl = 60;
constexpr std::size_t Schluessel = 61;
constexpr std::size_t NotenDateiNummer = 77;
constexpr std::size_t StimmenNamen = 93;
constexpr std::size_t Programme = 893;
constexpr std::size_t Kanaele = 909;
constexpr std::size_t Regler = 925;
// Two bytes of enable bits, then value pairs. The 13 slots that are read take 2 + 13 * 2 = 28
// bytes; the other 6 of each block are skipped.
constexpr std::size_t ReglerBlock = 34;
constexpr int ReglerSlots = 13;

// Key names by accidentals -7..+7.
const char* const DurNamen[15] = {"Ces", "Ges", "Des", "As", "Es", "B",   "F",  "C",
                                  "G",   "D",   "A",   "E",  "H",  "Fis", "Cis"};
const char* const MollNamen[15] = {"as", "es", "b",   "f",   "c",   "g",   "d",  "a",
                                   "e",  "h",  "fis", "cis", "gis", "dis", "ais"};

// A fixed text field of the old format: up to its first NUL, old texts as code page 850.
std::string alterText(const uint8_t* p, std::size_t kapazitaet) {
    // A text that fills its field has no NUL, so the capacity must end the scan as well.
    std::size_t n = 0;
    while (n < kapazitaet && p[n] != 0)
        ++n;
    return AlsUtf8(std::string(reinterpret_cast<const char*>(p), n));
}

// Case decides between the tables: "B" is index 5 of the major names and gives -2, "b" is index 2
// of the minor names and gives -5. An unknown or empty name gives 0, as "C" and "a" do.
int vorzeichenDerTonart(const std::string& name) {
    for (int i = 0; i < 15; ++i)
        if (name == DurNamen[i] || name == MollNamen[i]) return i - 7;
    return 0;
}

// Pitch letter codes: c d e f g a h and the rest; -1 = no note at this position.
int artDesCodes(unsigned code) {
    switch (code) {
    case 2:
        return ArtC;
    case 4:
        return ArtD;
    case 6:
        return ArtE;
    case 7:
        return ArtF;
    case 9:
        return ArtG;
    case 11:
        return ArtA;
    case 13:
        return ArtH;
    case 16:
        return ArtPause;
    default:
        return -1;
    }
}

// A length as a fraction of a whole note. The default 0/1 means no time passes, and the
// denominator must not become 0.
struct Bruch {
    unsigned num = 0;
    unsigned den = 1;
    long ticks() const { return BruchTicks(num, den); }
};

bool istTaktstrich(const std::vector<NOTE>& noten, unsigned typ) {
    return !noten.empty() && noten.back().kind() == ArtTaktstrich && noten.back().barType() == typ;
}

// Converts one note file onto the voice's entries. False when the file ends
// inside a record (the complete records before it are kept).
bool wandleNotenDatei(Quelle& q, const uint8_t* satz, std::vector<NOTE>& noten) {
    // Length of the upbeat in ticks, counted in units of the meter's denominator, or in quarters
    // when that is 0. With no upbeat the countdown starts at 0 and no bar line is inserted for it.
    const unsigned nenner = satz[TaktNenner];
    const long auftakt = leseU16(satz + Auftakt);
    long countdown = nenner ? BruchTicks(auftakt, nenner) : TicksProViertel * auftakt;
    // Time since the last moment written. The next entry, note or bar line, takes it and it is
    // reset, so that the same time is not counted twice.
    Bruch offen; // the pending offset

    auto taktstrich = [&](unsigned typ) {
        noten.push_back(NeuerTaktstrich(typ, offen.num, offen.den));
        offen = Bruch{};
    };

    uint8_t r[8];
    // Only whole records are taken. One to seven leftover bytes end the loop and turn up as a
    // nonzero rest in the return value.
    while (q.Rest() >= sizeof r) {
        if (q.Lies(r, sizeof r) != sizeof r) return false;
        // The length of the preceding record is taken off before this one is written. For an
        // upbeat of 1/4 made of two eighths, the third record brings the countdown to 0 and the
        // bar line goes in front of it. After that the countdown stays at or below 0, so this
        // happens once.
        if (countdown > 0) {
            countdown -= offen.ticks();
            if (countdown <= 0) taktstrich(1);
        }
        // The low three bits place a bar line: 0 before the notes, 2 after them, 1 none, and 3 to
        // 7 become types 7 to 11 before the notes.
        const unsigned marke = r[7] & 0x07;
        if (marke == 0) {
            // A repeat start right after a repeat end makes the combined bar line.
            if (istTaktstrich(noten, 5))
                noten.back().setBarType(6);
            else
                taktstrich(4);
        } else if (marke >= 3) {
            taktstrich(marke + 4);
        }

        const unsigned x = r[3];
        const bool punktiert = (r[7] & 0x10) != 0;
        // Octaves of the three possible chord notes, one nibble each. The upper nibble of the
        // third byte is the ornament.
        const unsigned oktaven[3] = {static_cast<unsigned>(r[4] & 0x0F),
                                     static_cast<unsigned>(r[4] >> 4),
                                     static_cast<unsigned>(r[5] & 0x0F)};
        bool erste = true;
        for (int i = 0; i < 3; ++i) {
            // The low five bits are the pitch code, the upper three the accidental. Positions
            // without a note are skipped, so the first note of a chord need not be at index 0.
            const int art = artDesCodes(r[i] & 0x1F);
            if (art < 0) continue;
            NOTE n;
            n.setKind(static_cast<unsigned>(art));
            // Only the first note carries the pending offset; the others get 0/1, which puts them
            // at the same moment as a chord.
            n.setOffsetNum(erste ? offen.num : 0);
            n.setOffsetDen(erste ? offen.den : 1);
            n.setDuration(x);
            if (art != ArtPause) {
                const int vorzeichen = r[i] >> 5; // 3 bits, signed
                // Three-bit two's complement: 7 becomes -1, 6 becomes -2, and 1 stays 1.
                n.setAccidental(vorzeichen >= 4 ? vorzeichen - 8 : vorzeichen);
                // Octaves are stored three higher in the entry. The mask keeps the sum in the
                // four-bit field, so 13 wraps to 0.
                n.setOctave((oktaven[i] + 3) & 0x0F);
            }
            n.setOrnament(r[5] >> 4);
            n.setDynamic(r[6] & 0x0F);
            n.setSlur((r[6] >> 4) & 0x03);
            n.setDots(punktiert ? 1 : 0);
            n.setMarkV((r[7] >> 3) & 0x01);
            noten.push_back(n);
            if (erste) offen = Bruch{};
            erste = false;
        }
        if (marke == 2) noten.push_back(NeuerTaktstrich(5));

        // The record's length; a record without a note (damaged) keeps its time.
        Bruch laenge;
        // The value is the denominator of the length: 4 gives 1/4, dotted 3/8. Zero would make an
        // invalid fraction, so the length then stays 0/1.
        if (x != 0) laenge = punktiert ? Bruch{3, 2 * x} : Bruch{1, x};
        // With no note written, the pending offset was not taken by one, so the length is added to
        // it: 1/4 pending and an empty eighth give 3/8 for the next entry.
        if (erste) {
            long num = 0, den = 1;
            AddiereBrueche(num, den, offen.num, offen.den, laenge.num, laenge.den);
            offen = Bruch{static_cast<unsigned>(num), static_cast<unsigned>(den)};
        } else {
            offen = laenge;
        }
    }
    // The closing bar line takes the length of the last notes as its offset. After a repeat end
    // none is added.
    if (!istTaktstrich(noten, 5)) taktstrich(3);
    return q.Rest() == 0;
}

// Lower-case hexadecimal digits without leading zeros.
std::string hex(unsigned wert) {
    static const char ziffern[] = "0123456789abcdef";
    std::string s;
    // The body runs at least once, so 0 gives "0" and not an empty string; 26 gives "1a".
    do {
        s.insert(s.begin(), ziffern[wert & 0x0F]);
        wert >>= 4;
    } while (wert);
    return s;
}

bool istDatei(const std::string& pfad) {
    // Directories and other special files do not count, even when their name matches.
    struct stat st {};
    return ::stat(pfad.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool gleichOhneFall(const std::string& a, const std::string& b) {
    // The sizes must be compared first, because std::equal reads as many characters from b as a
    // has. The casts are needed since tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The note file of a number: the name as written, else the same name in any
// letter case (such files come from a system that ignored case); "" when none.
std::string notenDatei(const std::string& hauptDatei, unsigned nummer) {
    std::string pfad = hauptDatei;
    Trenne_Extension(pfad, nullptr);
    pfad += "." + hex(nummer);
    if (istDatei(pfad)) return pfad;

    std::string verzeichnis = pfad, name;
    Trenne_Pfad(verzeichnis, &name);
    // A main file given without a directory leaves this part empty, which means the current
    // directory.
    DIR* d = ::opendir(verzeichnis.empty() ? "." : verzeichnis.c_str());
    if (!d) return {};
    std::vector<std::string> treffer;
    while (const dirent* e = ::readdir(d))
        if (gleichOhneFall(e->d_name, name)) treffer.push_back(e->d_name);
    ::closedir(d);
    std::sort(treffer.begin(), treffer.end()); // the same choice on every run
    for (const std::string& t : treffer) {
        std::string kandidat = verzeichnis;
        Verbinde_Pfad(kandidat, t);
        if (istDatei(kandidat)) return kandidat;
    }
    return {};
}

} // namespace

bool Lade_KVD1(KVD& dok, Oberflaeche* ui, const std::string& file) {
    DateiQuelle quelle(file.c_str());
    if (!quelle.offen()) {
        MeldeOeffnung(ui, quelle.oeffnung(), file);
        return false;
    }
    // The callback holds file by reference. That works because it is called only while
    // LadeKVD1Daten runs.
    return LadeKVD1Daten(dok, ui, quelle, [&file, ui](unsigned nummer) -> std::unique_ptr<Quelle> {
        const std::string pfad = notenDatei(file, nummer);
        if (pfad.empty()) return nullptr;
        auto q = std::make_unique<DateiQuelle>(pfad.c_str());
        if (q->offen()) return q;
        // A voice whose note file is missing stays empty as it always has; one that
        // is refused says why.
        if (q->oeffnung() == Oeffnung::KeineDatei || q->oeffnung() == Oeffnung::ZuGross)
            MeldeOeffnung(ui, q->oeffnung(), pfad);
        return nullptr;
    });
}

// Reads the header, then follows the chain of movement records and builds each with its voices.
// False is returned only for a wrong signature or a cut header; later damage is reported, what was
// converted stays, and the result is true.
bool LadeKVD1Daten(KVD& dok, Oberflaeche* ui, Quelle& q, const NotenDateien& notenDateien) {
    STUECK& piece = dok.piece;
    // Damaged parts are reported once per import; the rest is still converted.
    bool gemeldet = false;
    auto lesefehler = [&] {
        if (!gemeldet) Melde(ui, txt::LeseFehler, Symbol::Fehler, Knoepfe::Ok);
        gemeldet = true;
    };
    auto fertig = [&] {
        dok.MeldeTitel();
        return false;
    };

    // Movements are found by file offset, so the whole main file is needed; its
    // size is what the file really holds.
    std::vector<uint8_t> datei(q.Rest());
    datei.resize(q.Lies(datei.data(), datei.size()));
    const std::size_t groesse = datei.size();
    // Compares by subtraction, so that a huge offset from the file cannot overflow a sum; the
    // first test keeps the subtraction from wrapping.
    auto vorhanden = [&](std::size_t pos, std::size_t laenge) {
        return pos <= groesse && laenge <= groesse - pos;
    };

    const bool mitLayout =
        vorhanden(0, KennungLaenge) && std::memcmp(datei.data(), "KVD011", KennungLaenge) == 0;
    if (!mitLayout &&
        !(vorhanden(0, KennungLaenge) && std::memcmp(datei.data(), "KVD010", KennungLaenge) == 0)) {
        Melde(ui, txt::FalscheKennung, Symbol::Fehler, Knoepfe::Ok);
        return fertig();
    }
    // 6 + 100 + 4 = 110 bytes, or 238 with the layout block. The last four are the offset of the
    // first movement.
    const std::size_t kopf = KennungLaenge + 2 * TextLaenge + (mitLayout ? LayoutBlock : 0) + 4;
    if (!vorhanden(0, kopf)) {
        lesefehler();
        return fertig();
    }
    const uint8_t* p = datei.data() + KennungLaenge;
    piece.setTitle(alterText(p, TextLaenge));
    piece.setComposer(alterText(p + TextLaenge, TextLaenge));
    p += 2 * TextLaenge;
    if (mitLayout) {
        // The old block lacks LAYOUT bytes 78 and 83..87; byte 78 of the block is unused.
        piece.setUseDefaultLayout(0);
        LAYOUT layout = piece.layout();
        uint8_t* l = layout.daten();
        // The block is used up as 78 + 1 + 5 + 44 = 128 bytes. From its byte 84 on, everything
        // moves up by four to 88.
        std::memcpy(l, p, 78);
        std::memcpy(l + 78, p + 79, 5);
        std::memset(l + 83, 0, 5);
        std::memcpy(l + 88, p + 84, 44);
        piece.setLayout(layout);
        p += LayoutBlock;
    }

    std::vector<uint32_t> besucht;
    // Offsets count from the start of the main file; 0 ends the chain, so a piece without
    // movements is valid.
    uint32_t versatz = leseU32(p);
    while (versatz != 0) {
        if (std::find(besucht.begin(), besucht.end(), versatz) != besucht.end()) {
            lesefehler(); // the chain loops back on itself
            break;
        }
        if (piece.saetze.size() >= MaxSaetze) {
            Melde(ui, txt::MaxSaetze, Symbol::Warnung, Knoepfe::Abbruch);
            break;
        }
        if (!vorhanden(versatz, SatzLaenge)) {
            lesefehler();
            break;
        }
        besucht.push_back(versatz);
        const uint8_t* satz = datei.data() + versatz;

        SATZ neu;
        InitialisiereSatz(neu, piece);
        neu.setTitle(alterText(satz + SatzTitel, TextLaenge));
        neu.setUsePieceChannels(0);
        KANAL_EINST kanaele = piece.channels();
        for (int c = 0; c < KANAL_EINST::Kanaele; ++c) {
            // A channel that no voice slot names gets program 1. When several slots name it, the
            // last one wins.
            uint8_t programm = 1;
            for (int i = 0; i < MaxAlteStimmen; ++i)
                if (satz[Kanaele + i] == c) programm = satz[Programme + i];
            kanaele.setProgram(c, programm);
            const uint8_t* regler = satz + Regler + ReglerBlock * static_cast<std::size_t>(c);
            const uint16_t bits = leseU16(regler);
            for (int k = 0; k < ReglerSlots; ++k) {
                kanaele.setEnabled(c, k, (bits >> k) & 1);
                kanaele.setCoarseValue(c, k, regler[2 + 2 * k]);
                kanaele.setFineValue(c, k, regler[3 + 2 * k]);
            }
        }
        neu.setChannels(kanaele);

        int stimmen = satz[StimmenAnzahl];
        if (stimmen > MaxAlteStimmen) {
            lesefehler(); // the record has room for 16 voices only
            stimmen = MaxAlteStimmen;
        }
        neu.setUsePieceSystems(0);
        SYSTEME systeme = piece.systems();
        if (stimmen > 0) {
            // Four voices share a system: 6 voices give 5 / 4 + 1 = 2 systems with 4 and 5 % 4 + 1
            // = 2 staves. The voices below are placed by the same division, so both must change
            // together.
            const int anzahl = (stimmen - 1) / 4 + 1;
            systeme.setSystemCount(static_cast<uint8_t>(anzahl));
            for (int i = 0; i < anzahl; ++i)
                systeme.setStaffCount(i, i < anzahl - 1 ? 4 : (stimmen - 1) % 4 + 1);
        }
        neu.setSystems(systeme);

        const int s = static_cast<int>(piece.saetze.size());
        // The movement joins the piece before its voices, so observers hear of it first, with -1
        // for the voice, and then of each voice as it is added.
        piece.saetze.push_back(std::move(neu));
        dok.MeldeEingefuegt(s, -1);

        // A key name may fill all four bytes without a NUL, hence the bounded length.
        const std::string tonart(reinterpret_cast<const char*>(satz + TonartName),
                                 strnlen(reinterpret_cast<const char*>(satz + TonartName), 4));
        const bool moll = !tonart.empty() && std::islower(static_cast<unsigned char>(tonart[0]));
        const uint8_t zaehler = satz[TaktZaehler], nenner = satz[TaktNenner];
        for (int v = 0; v < stimmen; ++v) {
            STIMME stimme;
            InitialisiereStimme(stimme, piece.saetze[s]);
            stimme.setName(alterText(satz + StimmenNamen + TextLaenge * v, TextLaenge));
            stimme.setMidiChannel(satz[Kanaele + v]);
            stimme.setSystem(static_cast<uint8_t>(v / 4 + 1));
            stimme.setSubSystem(static_cast<uint8_t>(v % 4 + 1));
            // Every voice opens with clef, key, tempo and meter, all at offset 0, even when no
            // note file follows. The converter relies on appending behind them.
            stimme.noten = {NeuerSchluessel(satz[Schluessel + v], 0),
                            NeueTonart(vorzeichenDerTonart(tonart), moll ? 1 : 0),
                            NeuesTempo(satz[Tempo], nenner),
                            zaehler == TaktAllaBreve ? NeuerTakt(TaktAllaBreve, TaktAllaBreve)
                                                     : NeuerTakt(zaehler, nenner)};
            // Byte 0 of the record gives the upper part of the number: 1 there and 10 for the
            // voice make 26, the note file ending in "1a".
            const unsigned nummer = 16u * satz[0] + satz[NotenDateiNummer + v];
            if (std::unique_ptr<Quelle> noten = notenDateien ? notenDateien(nummer) : nullptr)
                if (!wandleNotenDatei(*noten, satz, stimme.noten)) lesefehler();
            piece.saetze[s].stimmen.push_back(std::move(stimme));
            dok.MeldeEingefuegt(s, v);
        }

        // Without the following offset the chain cannot go on, but the movement just added stays.
        if (!vorhanden(versatz + SatzLaenge, 4)) {
            lesefehler();
            break;
        }
        versatz = leseU32(datei.data() + versatz + SatzLaenge);
    }
    dok.MeldeTitel();
    return true;
}

} // namespace klav
