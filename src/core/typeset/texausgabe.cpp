/*
 * Carries an output command from the document to the finished page. NimmKettenAuftrag gathers the
 * settings, the environment entries and a picture of the piece into one KettenAuftrag,
 * KettenArbeiter then works from that alone, and NachDerKette starts the viewer, printer or
 * graphic program on the result. The file name without its ending, kept in basis, ties the steps
 * together.
 */
#include "typeset/texausgabe.h"

#include "common/bearbeit.h"
#include "common/befehlsids.h"
#include "common/sicheresschreiben.h"
#include "common/textids.h"
#include "common/umgebungsdatei.h"
#include "score/kvd.h"

#include <sys/stat.h>

namespace klav {

namespace {

bool Zeit(const std::string& pfad, struct timespec& t) {
    struct stat st;
    if (::stat(pfad.c_str(), &st) != 0) return false;
    t = st.st_mtim;
    return true;
}

} // namespace

TexZiel ZielDesBefehls(int befehl) {
    switch (befehl) {
    case cmd::TexDrucker:
    case cmd::TexDruckerAuswahl:
        return TexZiel::Drucker;
    case cmd::TexGraphikdatei:
    case cmd::TexGraphikdateiAuswahl:
        return TexZiel::Graphikdatei;
    default:
        return TexZiel::Bildschirm;
    }
}

bool TexDateiVeraltet(const std::string& texDatei, const KVD& dok) {
    struct timespec tex, kvd;
    // The order matters: tex and kvd hold values only after both calls of Zeit have succeeded. A
    // document file that cannot be examined also makes the TeX file count as stale.
    if (dok.modified() || !Zeit(texDatei, tex) || !Zeit(dok.fileName(), kvd)) return true;
    // Nanoseconds decide only within the same second; equal times count as up to date.
    return tex.tv_sec < kvd.tv_sec || (tex.tv_sec == kvd.tv_sec && tex.tv_nsec < kvd.tv_nsec);
}

std::string TexUmgebungsDatei(const MUSICTEX& m, const VERZEICHNISSE& v) {
    const std::string pfad = m.envFilePath();
    struct stat st;
    // An existing file is left alone even in generated mode, and a user's own file is not created
    // here when it is missing.
    if (m.customEnvOn() == 0 && ::stat(pfad.c_str(), &st) != 0) {
        ErzeugeStandardVerzeichnis(v, VERZEICHNISSE::TexDateien);
        // Written whole or not at all; a failure shows as the missing file (506).
        const std::string text = TexUmgebungsText(v);
        SichereDatei datei(EchteZieldatei(pfad));
        if (datei.Oeffne() && datei.Schreibe(text.data(), text.size()))
            datei.Abschliessen(Ersetzen::Nie);
    }
    return pfad;
}

std::optional<KettenAuftrag> NimmKettenAuftrag(Oberflaeche* ui, const AUSGABE& a, TexZiel ziel) {
    KettenAuftrag k;
    HoleIniVerzeichnisse(ui, k.v);
    k.m = MUSICTEX::Standard(k.v.texFilesDir());
    HoleIniMusicTeX(ui, k.m);
    auto umgebung = LeseUmgebung(ui, TexUmgebungsDatei(k.m, k.v));
    if (!umgebung) return std::nullopt;
    k.umgebung = std::move(*umgebung);
    k.tex = NimmTexAuftrag(a);
    k.tex.verzeichnisse = k.v;
    // Cuts the four characters of the ending: "lied.tex" gives "lied", to which KettenPdf adds
    // ".pdf".
    k.basis = k.tex.datei.substr(0, k.tex.datei.size() - 4);
    // Without a document there is nothing to compare with, so the file is written; the test also
    // guards the dereference after it.
    k.erzeugen = !a.document || TexDateiVeraltet(k.tex.datei, *a.document);
    k.ziel = ziel;
    return k;
}

bool KettenArbeiter(Bearbeiten& b, const KettenAuftrag& k, TexKettenErgebnis& e) {
    b.SetzeTexte(k.tex.bild.piece().title(), k.tex.bild.piece().composer(), "");
    if (k.erzeugen && ErzeugeTeX(k.tex, &b) != 1) {
        e.fehler.clear(); // the generator has shown its message
        return false;
    }
    // A cancel here leaves e as the caller passed it, since the chain has not run.
    if (b.abgebrochen()) return false;
    TexKettenLauf lauf;
    // The callbacks hold b by reference, which is sound as lauf ends with this function.
    lauf.abbrechen = [&b] { return b.abgebrochen(); };
    lauf.umgebung = k.umgebung;
    // Step 2 shows 60 percent; 100 is set below, and only after a success.
    lauf.beiSchritt = [&b](int schritt) { b.Fortschritt(20 + schritt * 20); };
    e = SetzeTexDatei(k.basis, KettenPdf(k), k.v, k.m, lauf);
    if (e.erfolg) b.Fortschritt(100);
    return e.erfolg;
}

std::string KettenPdf(const KettenAuftrag& k) {
    return k.basis + ".pdf";
}

std::string KettenFehlerText(const TexKettenErgebnis& e) {
    std::string text = e.fehler;
    if (!e.texZeilen.empty()) text += "\n\n" + e.texZeilen;
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

ProgrammHandle NachDerKette(Oberflaeche* ui, const KettenAuftrag& k) {
    if (k.ziel == TexZiel::Bildschirm) {
        // The desktop's viewer for PDF files, found on the PATH.
        PROG_PAR anzeige;
        anzeige.setProgramPath("xdg-open");
        anzeige.setSessionType(txt::SitzungPresentationManager);
        return TeX_Aufrufen(ui, {}, anzeige, nullptr, "", KettenPdf(k), PfadProgrammVerzeichnis);
    }
    // These programs get the base name without an ending, unlike the viewer above, which gets the
    // full PDF name.
    const PROG_PAR p =
        k.m.programm(k.ziel == TexZiel::Drucker ? MUSICTEX::Drucker1 : MUSICTEX::Graphik);
    const std::string umgebung = k.m.envFilePath();
    return TeX_Aufrufen(ui, {}, p, &umgebung, "", k.basis, PfadProgrammVerzeichnis,
                        k.v.texSystemDir());
}

} // namespace klav
