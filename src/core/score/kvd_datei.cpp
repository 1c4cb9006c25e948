// The current document format "KVD020": loading, saving, automatic saving.
#include "common/inifile.h"
#include "common/pfad.h"
#include "common/texte.h"
#include "score/kvd.h"
#include "score/lader.h"
#include "score/quelle.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace klav {

namespace {

constexpr char Kennung[6] = {'K', 'V', 'D', '0', '2', '0'};

// A lyrics text from the file: its bytes up to the first NUL.
std::string alsText(const std::vector<uint8_t>& bytes) {
    std::size_t n = 0;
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
    if (l == 0) {
        ziel.reset();
        return TextLesen::Gelesen;
    }
    if (l > q.Rest()) return TextLesen::Fehler;
    std::vector<uint8_t> bytes(l);
    if (q.Lies(bytes.data(), l) != l) return TextLesen::Fehler;
    ziel = alsText(bytes);
    return TextLesen::Gelesen;
}

class Schreiber {
  public:
    explicit Schreiber(std::FILE* f) : f_(f) {}
    void schreibe(const void* p, std::size_t n) {
        if (ok_ && n && std::fwrite(p, 1, n, f_) != n) ok_ = false;
    }
    void schreibeU32(uint32_t v) {
        uint8_t b[4];
        klav::schreibeU32(b, v);
        schreibe(b, 4);
    }
    bool ok() const { return ok_; }

  private:
    std::FILE* f_;
    bool ok_ = true;
};

// The file a name stands for: a link is followed, so saving replaces its target.
std::string zielDatei(const std::string& name) {
    char echt[PATH_MAX];
    struct stat st {};
    if (::lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::realpath(name.c_str(), echt))
        return echt;
    return name;
}

bool kopiereDatei(const std::string& von, const std::string& nach) {
    std::FILE* ein = std::fopen(von.c_str(), "rb");
    if (!ein) return false;
    std::FILE* aus = std::fopen(nach.c_str(), "wb");
    if (!aus) {
        std::fclose(ein);
        return false;
    }
    std::vector<char> puffer(1 << 16);
    bool ok = true;
    std::size_t n;
    while ((n = std::fread(puffer.data(), 1, puffer.size(), ein)) > 0)
        if (std::fwrite(puffer.data(), 1, n, aus) != n) {
            ok = false;
            break;
        }
    ok = !std::ferror(ein) && ok;
    std::fclose(ein);
    return std::fclose(aus) == 0 && ok;
}

mode_t neueDateiRechte() {
    mode_t maske = ::umask(0);
    ::umask(maske);
    return 0666 & ~maske;
}

} // namespace

void Lade(const DokumentLader& lader, KVD& dok, Oberflaeche* ui, const std::string& file,
          Ladeart art) {
    const Lader& l = art == Ladeart::KVD1   ? lader.kvd1
                     : art == Ladeart::MIDI ? lader.midi
                                            : lader.kvd2;
    if (!file.empty() && l) l(dok, ui, file);
}

void Lade_KVD2(KVD& dok, Oberflaeche* ui, const std::string& file) {
    DateiQuelle quelle(file.c_str());
    if (!quelle.offen()) {
        Melde(ui, txt::NichtGefunden, Symbol::Information, Knoepfe::Ok, file);
        return;
    }
    dok.SetzeDateiName(file);
    LadeKVD2Daten(dok, ui, quelle);
}

void LadeKVD2Daten(KVD& dok, Oberflaeche* ui, Quelle& q) {
    STUECK& piece = dok.piece;
    auto fertig = [&] { dok.MeldeTitel(); };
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
        fertig();
    };

    std::size_t n = q.Lies(piece.daten(), STUECK::DateiBlock);
    if (n < STUECK::DateiBlock) return lesefehler();
    const int satzAnzahl = piece.gespeicherteAnzahl();

    for (int s = 0; s < satzAnzahl; ++s) {
        SATZ satz;
        if (q.Lies(satz.daten(), SATZ::DateiBlock) < SATZ::DateiBlock) return lesefehler();
        const int stimmenAnzahl = satz.gespeicherteAnzahl();
        piece.saetze.push_back(std::move(satz));
        dok.MeldeEingefuegt(s, -1);
        for (int v = 0; v < stimmenAnzahl; ++v) {
            std::vector<STIMME>& stimmen = piece.saetze.back().stimmen;
            STIMME stimme;
            if (q.Lies(stimme.daten(), STIMME::Groesse) < STIMME::Groesse) return lesefehler();
            const uint32_t anzahl = stimme.gespeicherteAnzahl();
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

    for (SATZ& satz : piece.saetze) {
        TextLesen r = lieseText(q, satz.noteText);
        if (r == TextLesen::Gelesen) r = lieseText(q, satz.verseText);
        if (r == TextLesen::Ende) break;
        if (r == TextLesen::Fehler) return lesefehler();
    }

    uint8_t abstand[8];
    if (q.Lies(abstand, sizeof abstand) == sizeof abstand && leseU32(abstand) <= 1) {
        piece.setElemskipFixed(leseI32(abstand));
        piece.setElemskip(leseI32(abstand + 4));
    } else {
        piece.setElemskipFixed(0);
        piece.setElemskip(0);
    }
    fertig();
}

bool KVD::schreibeBild(std::FILE* f) {
    Schreiber w(f);
    w.schreibe(Kennung, sizeof Kennung);
    piece.fuerDatei();
    w.schreibe(piece.daten(), STUECK::DateiBlock);
    for (SATZ& satz : piece.saetze) {
        satz.fuerDatei();
        w.schreibe(satz.daten(), SATZ::DateiBlock);
        for (STIMME& stimme : satz.stimmen) {
            stimme.fuerDatei();
            w.schreibe(stimme.daten(), STIMME::Groesse);
            w.schreibe(stimme.noten.data(), stimme.noten.size() * NOTE::Groesse);
        }
    }
    for (const SATZ& satz : piece.saetze) {
        for (const auto* t : {&satz.noteText, &satz.verseText}) {
            if (!*t) {
                w.schreibeU32(0);
                continue;
            }
            const std::string& text = **t;
            std::size_t laenge = std::strlen(text.c_str()) + 1;
            w.schreibeU32(static_cast<uint32_t>(laenge));
            w.schreibe(text.c_str(), laenge);
        }
    }
    w.schreibeU32(static_cast<uint32_t>(piece.elemskipFixed()));
    w.schreibeU32(static_cast<uint32_t>(piece.elemskip()));
    return w.ok();
}

int KVD::Sichern(bool sicherungsKopie) {
    const std::string ziel = zielDatei(fileName_);
    if (sicherungsKopie) {
        std::string sicherung = fileName_;
        Trenne_Extension(sicherung, nullptr);
        sicherung += ".BAK";
        // The old file is replaced, never rewritten, so a second link to it is an exact
        // backup without copying; where links are not possible it is copied. The first
        // save has nothing to back up.
        std::string neu = sicherung + ".neu";
        ::unlink(neu.c_str());
        if (::link(ziel.c_str(), neu.c_str()) == 0) {
            if (::rename(neu.c_str(), sicherung.c_str()) != 0) ::unlink(neu.c_str());
        } else {
            kopiereDatei(ziel, sicherung);
        }
    }

    // The new content goes to a temporary file beside the old one and replaces it
    // only when it is completely on disk, so a failed save never costs the old file.
    std::string verzeichnis = ziel, name;
    Trenne_Pfad(verzeichnis, &name);
    std::string vorlage = verzeichnis.empty() ? "." : verzeichnis;
    Verbinde_Pfad(vorlage, "." + name + ".XXXXXX");
    std::vector<char> pfad(vorlage.begin(), vorlage.end());
    pfad.push_back('\0');
    int fd = ::mkstemp(pfad.data());
    if (fd < 0) {
        Melde(ui_, txt::SchreibFehler, Symbol::Fehler, Knoepfe::Ok);
        return 0;
    }
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        ::close(fd);
        ::unlink(pfad.data());
        Melde(ui_, txt::SchreibFehler, Symbol::Fehler, Knoepfe::Ok);
        return 0;
    }
    std::setvbuf(f, nullptr, _IOFBF, 1 << 20);

    struct stat alt {};
    mode_t rechte = ::stat(ziel.c_str(), &alt) == 0 ? (alt.st_mode & 07777) : neueDateiRechte();
    bool ok = schreibeBild(f);
    ok = std::fflush(f) == 0 && ok;
    ok = ::fchmod(fd, rechte) == 0 && ok;
    ok = ::fsync(fd) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok && ::rename(pfad.data(), ziel.c_str()) != 0) ok = false;
    if (!ok) {
        ::unlink(pfad.data());
        Melde(ui_, txt::SchreibFehler, Symbol::Fehler, Knoepfe::Ok);
        return 0;
    }
    modified_ = 0;
    melde([](DokumentBeobachter& b) { b.Gesichert(); });
    return 1;
}

int KVD::SichernAls(Oberflaeche* ui, const std::string& file, bool sicherungsKopie) {
    if (std::FILE* vorhanden = std::fopen(file.c_str(), "rb")) {
        std::fclose(vorhanden);
        if (Melde(ui, txt::DateiExistiert, Symbol::Frage, Knoepfe::JaNein) != Antwort::Ja) return 1;
    }
    SetzeDateiName(file);
    return Sichern(sicherungsKopie);
}

} // namespace klav
