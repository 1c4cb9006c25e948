// The current document format "KVD020": loading, saving, automatic saving.
#include "common/inifile.h"
#include "common/pfad.h"
#include "common/sicheresschreiben.h"
#include "common/statuszeile.h"
#include "common/texte.h"
#include "score/kvd.h"
#include "score/lader.h"
#include "score/quelle.h"
#include "score/verlauf.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <utility>

namespace klav {

namespace {

// Reads and writes a document as one linear image: signature, piece block, then each movement's
// block with its voices and their entries, and behind them a trailer with two texts per movement
// and two spacing numbers. Nothing but order and stored counts tells the parts apart, so loader
// and writer must keep the same sequence. Loading appends to a fresh piece and reports each
// movement and voice as it arrives, so what preceded a damaged spot stays in the document. Saving
// goes through a SichereDatei, and only its success clears the modified state and informs history
// and observers.
constexpr char Kennung[6] = {'K', 'V', 'D', '0', '2', '0'};

// A lyrics text from the file: its bytes up to the first NUL.
std::string alsText(const std::vector<uint8_t>& bytes) {
    std::size_t n = 0;
    // The size test comes first, so a text without a NUL is taken whole and nothing behind the
    // buffer is read.
    while (n < bytes.size() && bytes[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(bytes.data()), n);
}

enum class TextLesen { Gelesen, Ende, Fehler };

// One trailer text: uint32 length, then that many bytes (0 = none).
TextLesen lieseText(Quelle& q, std::optional<std::string>& ziel) {
    uint8_t laenge[4];
    std::size_t n = q.Lies(laenge, 4);
    if (n == 0) return TextLesen::Ende;
    if (n < 4) return TextLesen::Fehler;
    uint32_t l = leseU32(laenge);
    // Length 0 means that the text is absent. An empty text is stored with length 1, its NUL, so
    // the two stay distinct across a save.
    if (l == 0) {
        ziel.reset();
        return TextLesen::Gelesen;
    }
    // Checked before the buffer is allocated: a damaged length could otherwise ask for up to 4 GB.
    if (l > q.Rest()) return TextLesen::Fehler;
    std::vector<uint8_t> bytes(l);
    if (q.Lies(bytes.data(), l) != l) return TextLesen::Fehler;
    ziel = alsText(bytes);
    return TextLesen::Gelesen;
}

} // namespace

void MeldeStueck(KVD& dok) {
    // A movement is reported ahead of its voices, the order in which the KVD020 loader reports
    // them too.
    for (int s = 0; s < dok.HoleSatzAnzahl(); ++s) {
        dok.MeldeEingefuegt(s, -1);
        for (int v = 0; v < dok.HoleStimmenAnzahl(s); ++v)
            dok.MeldeEingefuegt(s, v);
    }
    dok.MeldeTitel();
}

void UebernimmStueck(KVD& ziel, KVD& quelle) {
    ziel.piece = std::move(quelle.piece);
    MeldeStueck(ziel);
}

bool Lade(const DokumentLader& lader, KVD& dok, Oberflaeche* ui, const std::string& file,
          Ladeart art) {
    // Any art without a branch of its own falls to the KVD020 loader. An empty file name succeeds
    // before the loader is looked at; a loader that was not handed in gives false, since calling
    // an empty std::function would throw.
    const Lader& l = art == Ladeart::KVD1       ? lader.kvd1
                     : art == Ladeart::MIDI     ? lader.midi
                     : art == Ladeart::MusicXML ? lader.musicxml
                                                : lader.kvd2;
    if (file.empty()) return true;
    return l && l(dok, ui, file);
}

bool Lade_KVD2(KVD& dok, Oberflaeche* ui, const std::string& file) {
    DateiQuelle quelle(file.c_str());
    if (!quelle.offen()) {
        MeldeOeffnung(ui, quelle.oeffnung(), file);
        return false;
    }
    if (!LadeKVD2Daten(dok, ui, quelle)) return false;
    dok.SetzeDateiName(file);
    return true;
}

bool LadeKVD2Daten(KVD& dok, Oberflaeche* ui, Quelle& q) {
    STUECK& piece = dok.piece;
    auto fertig = [&] {
        dok.MeldeTitel();
        return false;
    };
    char kennung[sizeof Kennung];
    if (q.Lies(kennung, sizeof kennung) != sizeof kennung ||
        std::memcmp(kennung, Kennung, sizeof Kennung) != 0) {
        Melde(ui, txt::FalscheKennung, Symbol::Fehler, Knoepfe::Ok);
        return fertig();
    }
    // From here a failed read reports 509 once and ends the load: the data that
    // follows a short read is not there, so nothing after it can be trusted.
    auto lesefehler = [&] {
        Melde(ui, txt::LeseFehler, Symbol::Fehler, Knoepfe::Ok);
        piece.setElemskipFixed(0);
        piece.setElemskip(0);
        return fertig();
    };

    std::size_t n = q.Lies(piece.daten(), STUECK::DateiBlock);
    if (n < STUECK::DateiBlock) return lesefehler();
    const int satzAnzahl = piece.gespeicherteAnzahl();

    for (int s = 0; s < satzAnzahl; ++s) {
        SATZ satz;
        if (q.Lies(satz.daten(), SATZ::DateiBlock) < SATZ::DateiBlock) return lesefehler();
        const int stimmenAnzahl = satz.gespeicherteAnzahl();
        // The movement enters the piece before its voices are read, because the report names it by
        // index and a voice that breaks off must not take the movement with it.
        piece.saetze.push_back(std::move(satz));
        dok.MeldeEingefuegt(s, -1);
        for (int v = 0; v < stimmenAnzahl; ++v) {
            std::vector<STIMME>& stimmen = piece.saetze.back().stimmen;
            STIMME stimme;
            if (q.Lies(stimme.daten(), STIMME::Groesse) < STIMME::Groesse) return lesefehler();
            const uint32_t anzahl = stimme.gespeicherteAnzahl();
            // The stored count is limited to what the source can still hold. With 1000 entries
            // announced and bytes for 400, the voice gets 400, is added and reported, and only
            // then does the load end with the read error.
            const std::size_t vorhanden = q.Rest() / NOTE::Groesse;
            const std::size_t lesbar = anzahl < vorhanden ? anzahl : vorhanden;
            stimme.noten.resize(lesbar);
            std::size_t bytes = lesbar * NOTE::Groesse;
            bool kurz = q.Lies(stimme.noten.data(), bytes) < bytes || lesbar < anzahl;
            stimmen.push_back(std::move(stimme));
            dok.MeldeEingefuegt(s, v);
            if (kurz) return lesefehler();
        }
    }

    for (std::size_t s = 0; s < piece.saetze.size(); ++s) {
        SATZ& satz = piece.saetze[s];
        TextLesen r = lieseText(q, satz.noteText);
        // The trailer may be missing as a whole; once it has begun, its end is damage.
        if (r == TextLesen::Ende && s == 0) break;
        if (r == TextLesen::Gelesen) r = lieseText(q, satz.verseText);
        if (r != TextLesen::Gelesen) return lesefehler();
    }

    uint8_t abstand[8];
    // The first number is a flag, so only 0 and 1 are accepted. A missing or different ending is
    // no error here; both spacing values then become 0.
    if (q.Lies(abstand, sizeof abstand) == sizeof abstand && leseU32(abstand) <= 1) {
        piece.setElemskipFixed(leseI32(abstand));
        piece.setElemskip(leseI32(abstand + 4));
    } else {
        piece.setElemskipFixed(0);
        piece.setElemskip(0);
    }
    dok.MeldeTitel();
    return true;
}

bool KVD::schreibeBild(SichereDatei& w) {
    auto u32 = [&](uint32_t v) {
        uint8_t b[4];
        schreibeU32(b, v);
        w.Schreibe(b, 4);
    };
    w.Schreibe(Kennung, sizeof Kennung);
    // Must precede the write of the block, as must the same call for movements and voices below:
    // the loader takes its counts from these blocks.
    piece.fuerDatei();
    w.Schreibe(piece.daten(), STUECK::DateiBlock);
    for (SATZ& satz : piece.saetze) {
        satz.fuerDatei();
        w.Schreibe(satz.daten(), SATZ::DateiBlock);
        for (STIMME& stimme : satz.stimmen) {
            stimme.fuerDatei();
            w.Schreibe(stimme.daten(), STIMME::Groesse);
            w.Schreibe(stimme.noten.data(), stimme.noten.size() * NOTE::Groesse);
        }
    }
    for (const SATZ& satz : piece.saetze) {
        for (const auto* t : {&satz.noteText, &satz.verseText}) {
            if (!*t) {
                u32(0);
                continue;
            }
            const std::string& text = **t;
            // Measured to the first NUL, not by size(), because the loader cuts there as well. The
            // text "abc" is written as length 4 and four bytes.
            std::size_t laenge = std::strlen(text.c_str()) + 1;
            u32(static_cast<uint32_t>(laenge));
            w.Schreibe(text.c_str(), laenge);
        }
    }
    u32(static_cast<uint32_t>(piece.elemskipFixed()));
    u32(static_cast<uint32_t>(piece.elemskip()));
    return w.Fehlerfrei();
}

std::string SicherungsDatei(const std::string& file) {
    std::string sicherung = file;
    Trenne_Extension(sicherung, nullptr);
    return sicherung + ".BAK";
}

int KVD::Sichern(bool sicherungsKopie) {
    return sichere(true, sicherungsKopie);
}

int KVD::sichere(bool ersetzen, bool sicherungsKopie) {
    const std::string ziel = EchteZieldatei(fileName_);
    // The one message of a failed save, shown here for every caller: the commands, the
    // close question, the auto-save and klavtool add none of their own.
    auto fehler = [&] {
        Melde(ui_, txt::SichernFehler, Symbol::Fehler, Knoepfe::Abbruch);
        return 0;
    };
    // A name that must be new has nothing to back up. Without the backup of an
    // existing file the save does not go on: the previous version would be lost.
    if (ersetzen && sicherungsKopie) {
        if (!SichereKopie(ziel, SicherungsDatei(fileName_)) && errno != ENOENT) return fehler();
    }

    // The new content replaces the old file only when it is completely on disk.
    SichereDatei datei(ziel);
    if (!datei.Oeffne()) return fehler();
    const bool geschrieben = schreibeBild(datei);
    const Abschluss a = datei.Abschliessen(ersetzen ? Ersetzen::Ja : Ersetzen::Nie);
    if (a == Abschluss::Existiert) {
        Melde(ui_, txt::DateiEntstanden, Symbol::Fehler, Knoepfe::Ok, fileName_);
        return -1;
    }
    if (!geschrieben || a != Abschluss::Ok) return fehler();
    if (verlauf_) verlauf_->Gesichert(*this);
    modified_ = 0;
    melde([](DokumentBeobachter& b) { b.Gesichert(); });
    MeldeGeschrieben(ui_, txt::DokumentGesichert, ziel);
    return 1;
}

int KVD::SichernAls(Oberflaeche* ui, const std::string& file, bool sicherungsKopie) {
    // Looked at, not opened: opening a FIFO for reading blocks until a writer comes.
    struct stat st {};
    const bool vorhanden = ::stat(file.c_str(), &st) == 0;
    if (vorhanden && Melde(ui, txt::DateiExistiert, Symbol::Frage, Knoepfe::JaNein) != Antwort::Ja)
        return 1;
    const std::string alterName = fileName_;
    SetzeDateiName(file);
    // The name was free when asked; another save that took it since wins. A save that
    // failed leaves the document under its old name (and the title with it), so no
    // later save goes to a place it could not write or to a file it did not make.
    const int ergebnis = sichere(vorhanden, sicherungsKopie);
    if (ergebnis > 0) return ergebnis;
    SetzeDateiName(alterName);
    return 0;
}

} // namespace klav
