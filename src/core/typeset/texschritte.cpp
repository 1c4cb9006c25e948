/*
 * Builds the option strings for the typesetting tools and starts them. Each start reads the
 * settings afresh through LiesKette, takes one program record from them and hands the record,
 * extra parameters and file to TeX_Aufrufen, so a changed setting counts from the next start on.
 * AnsehenExtras, DruckExtras and GraphikAufruf start nothing themselves; there IstTexLiveProgramm
 * chooses between two option styles, dashes or slashes. Each option brings its own leading blank,
 * so the parts can simply be joined.
 */
#include "typeset/texschritte.h"

#include "common/pfad.h"
#include "common/verzeichnisse.h"
#include "typeset/programme.h"
#include "typeset/programmsaetze.h"
#include "typeset/texausgabe.h"

#include <unistd.h>

namespace klav {

namespace {

// A number typed into a dialog field: blanks would split it into arguments.
std::string Zahl(std::string text) {
    Loesche_Leerzeichen(text);
    return text;
}

struct Kette {
    VERZEICHNISSE v = VERZEICHNISSE::Standard();
    MUSICTEX m = MUSICTEX::Standard(VERZEICHNISSE::Standard().texFilesDir());
    std::string umgebung;
};

// The order matters: the MUSICTEX defaults depend on the TeX files directory, so they are built
// again once the directories are read, and only then do the stored MUSICTEX settings go on top.
// The environment file needs both results and comes last.
Kette LiesKette(Oberflaeche* ui) {
    Kette k;
    HoleIniVerzeichnisse(ui, k.v);
    k.m = MUSICTEX::Standard(k.v.texFilesDir());
    HoleIniMusicTeX(ui, k.m);
    k.umgebung = TexUmgebungsDatei(k.m, k.v);
    return k;
}

ProgrammHandle Starte(Oberflaeche* ui, const Kette& k, const PROG_PAR& p, const std::string& extra,
                      const std::string& datei, int pfadModus,
                      const std::vector<std::string>& anhang = {},
                      ProgrammEndeMeldung beimEnde = {}) {
    // The environment name is passed by address, so k must live until the call returns; the
    // callers hold it as a local.
    return TeX_Aufrufen(ui, std::move(beimEnde), p, &k.umgebung, extra, datei, pfadModus,
                        k.v.texSystemDir(), anhang);
}

} // namespace

ProgrammHandle StarteTexSchritt(Oberflaeche* ui, int schritt, const std::string& texBase,
                                ProgrammEndeMeldung beimEnde) {
    const Kette k = LiesKette(ui);
    // musixflx and the second LaTeX run work from these files, so leftovers of an earlier run must
    // not survive into a new one. The results of unlink are ignored: a file that does not exist is
    // no error.
    if (schritt == 0) {
        ::unlink((texBase + ".mx1").c_str());
        ::unlink((texBase + ".mx2").c_str());
    }
    const PROG_PAR p = k.m.programm(schritt == 1 ? MUSICTEX::MusiXflx : MUSICTEX::LaTeX);
    return Starte(ui, k, p, "", texBase, PfadDateiVerzeichnis, {}, std::move(beimEnde));
}

std::string AnsehenExtras(const PROG_PAR& p, const AnsehenWahl& w) {
    const std::string start = Zahl(w.start), ende = Zahl(w.ende);
    std::string extra;
    // This style knows only a start page: "3" gives " +3", while the end page and orientation are
    // dropped.
    if (IstTexLiveProgramm(p)) {
        if (!start.empty()) extra += " +" + start;
        return extra;
    }
    if (!start.empty()) extra += " /b" + start;
    if (!ende.empty()) extra += " /e" + ende;
    if (w.ausrichtung != 0) extra += " /tr" + std::to_string(w.ausrichtung);
    return extra;
}

std::string DruckExtras(const PROG_PAR& p, const DruckWahl& w) {
    const std::string exemplare = Zahl(w.exemplare), start = Zahl(w.start), ende = Zahl(w.ende);
    // An empty field counts as one copy, and one copy needs no option.
    const bool mehrere = !exemplare.empty() && exemplare != "1";
    std::string extra;
    // Two copies from page 3, even pages only, give " -c 2 -p 3 -B" here and " /nf2 /b3 /de"
    // below. Of the orientations only 1 has an effect here.
    if (IstTexLiveProgramm(p)) {
        if (mehrere) extra += " -c " + exemplare;
        if (!start.empty()) extra += " -p " + start;
        if (!ende.empty()) extra += " -l " + ende;
        if (w.seiten == 1) extra += " -B";
        if (w.seiten == 2) extra += " -A";
        if (w.ausrichtung == 1) extra += " -t landscape";
        return extra;
    }
    if (mehrere) extra += " /nf" + exemplare;
    if (!start.empty()) extra += " /b" + start;
    if (!ende.empty()) extra += " /e" + ende;
    if (w.seiten == 1) extra += " /de";
    if (w.seiten == 2) extra += " /do";
    if (w.ausrichtung != 0) extra += " /tr" + std::to_string(w.ausrichtung);
    return extra;
}

bool GraphikNurPng(const PROG_PAR& p) {
    return IstTexLiveProgramm(p);
}

GraphikStart GraphikAufruf(const PROG_PAR& p, const GraphikWahl& w, const std::string& texDatei) {
    GraphikStart g;
    g.satz = p;
    g.datei = texDatei;
    const std::string seite = Zahl(w.seite);
    if (GraphikNurPng(p)) {
        if (!seite.empty()) g.extra += " -p " + seite + " -l " + seite;
        // The free options skip Zahl on purpose: their blanks separate one option from the next.
        if (!w.optionen.empty()) g.extra += " " + w.optionen;
        // dvipng replaces %d with the page number.
        if (!w.graphikDatei.empty()) g.anhang = {"-o", w.graphikDatei + "-%d.png"};
        return g;
    }
    static const char* const formate[] = {"pcx ", "bmpos2 ", "bmpwin "};
    // A format outside 0..2 falls back to the first, which keeps the array index in range.
    const int f = w.format >= 0 && w.format < 3 ? w.format : 0;
    // The format word must precede the record's own parameters. Only the copy in g changes, p
    // stays as it is.
    g.satz.setProgramParameters(formate[f] + p.programParameters());
    if (!seite.empty()) g.extra += " /b" + seite + " /e" + seite;
    if (w.ausrichtung != 0) g.extra += " /tr" + std::to_string(w.ausrichtung);
    // The output name is attached to the file argument without a blank, not added to the extras.
    if (!w.graphikDatei.empty()) g.datei += "/po=" + w.graphikDatei;
    if (!w.optionen.empty()) g.extra += " " + w.optionen;
    return g;
}

ProgrammHandle StarteAnsehen(Oberflaeche* ui, const AnsehenWahl& w, const std::string& datei) {
    const Kette k = LiesKette(ui);
    const PROG_PAR p = k.m.programm(MUSICTEX::Ansehen);
    return Starte(ui, k, p, AnsehenExtras(p, w), datei, PfadProgrammVerzeichnis);
}

ProgrammHandle StarteDrucken(Oberflaeche* ui, const DruckWahl& w, const std::string& datei) {
    const Kette k = LiesKette(ui);
    const PROG_PAR p = k.m.programm(w.drucker == 1 ? MUSICTEX::Drucker2 : MUSICTEX::Drucker1);
    return Starte(ui, k, p, DruckExtras(p, w), datei, PfadProgrammVerzeichnis);
}

ProgrammHandle StarteGraphik(Oberflaeche* ui, const GraphikWahl& w, const std::string& datei) {
    const Kette k = LiesKette(ui);
    const GraphikStart g = GraphikAufruf(k.m.programm(MUSICTEX::Graphik), w, datei);
    return Starte(ui, k, g.satz, g.extra, g.datei, PfadProgrammVerzeichnis, g.anhang);
}

ProgrammHandle StarteEditor(Oberflaeche* ui, const std::string& texBase) {
    const Kette k = LiesKette(ui);
    // The editor gets neither environment file nor TeX system directory, hence the direct call
    // instead of Starte.
    return TeX_Aufrufen(ui, {}, k.m.programm(MUSICTEX::Editor), nullptr, "", texBase + ".tex",
                        PfadProgrammVerzeichnis);
}

} // namespace klav
