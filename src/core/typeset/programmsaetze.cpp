/*
 * Holds the built-in program sets as one table per program type and turns a set into a filled
 * program record. A record refers to its set by type and index: listeFuer picks the table by type,
 * and the index picks the row. The order of the rows is therefore part of the stored data, and the
 * last row has a special role, since TexLiveSatz computes it as count minus one. SetzeTeXProgramme
 * writes a row into a record, while InitTeXProgramme goes the other way and prepares what a page
 * shows of a record.
 */
#include "typeset/programmsaetze.h"

#include "common/pfad.h"
#include "common/texte.h"
#include "common/textids.h"
#include "common/verzeichnisse.h"

#include <iterator>

namespace klav {

namespace {

struct Vorlage {
    const char* name;
    const char* programm; // under the TeX directory; editors: as it stands
    const char* parameter;
    int32_t sitzung;
};

constexpr int32_t Fenster = txt::SitzungOs2Fenster;
constexpr int32_t Graphisch = txt::SitzungPresentationManager;

// Moving or inserting a row changes what the indices in stored records mean. The TeX Live row has
// to stay last, because TexLiveSatz finds it by position and not by name.
const Vorlage latex[] = {
    {"emTeX - LaTeX 2e", "/BIN/TEX386.EXE", "/ms16000 &latex", Fenster},
    {"OS/2TeX - LaTeX 2e", "/OS2TEX/BIN/TEX.EXE",
     "-r -ff latex.fmt -pf %2/OS2TEX/BIN -pi .;%2/TEX -pt %2/FONTS/TFM", Fenster},
    {"TeX Live - LaTeX", "/bin/latex", "-interaction=nonstopmode -no-shell-escape", Fenster},
};

const Vorlage musixflx[] = {
    {"emTeX - MusiXflx", "/BIN/MUSIXFLX.EXE", "", Fenster},
    {"OS/2TeX - MusiXflx", "/OS2TEX/BIN/MUSIXFLX.EXE", "", Fenster},
    {"TeX Live - MusiXflx", "/bin/musixflx", "", Fenster},
};

// Adjacent string literals are joined, so "bj.cnf" becomes "@bj.cnf /o3 /pt ..." at compile time.
// Both macro arguments must therefore be literals, not variables.
#define KLAV_DVIPM(name, cnf)                                                                      \
    { name, "/BIN/DVIPM.EXE", "@" cnf " /o3 /pt /h11.75 /w8.25 /fl=-1 /fb /fa-", Graphisch }
const Vorlage ansehen[] = {
    KLAV_DVIPM("emTeX - Canon BJ (360x360 DPI)", "bj.cnf"),
    KLAV_DVIPM("emTeX - Epson FX (240x216 DPI)", "fx.cnf"),
    KLAV_DVIPM("emTeX - Epson FX (120x216 DPI)", "mx_fx.cnf"),
    KLAV_DVIPM("emTeX - Epson FX (120x72 DPI)", "mxl_fx.cnf"),
    KLAV_DVIPM("emTeX - Epson MX (120x216 DPI)", "mx.cnf"),
    KLAV_DVIPM("emTeX - Epson Stylus (360x360 DPI)", "sty.cnf"),
    KLAV_DVIPM("emTeX - HP Deskjet (300x300 DPI)", "dj.cnf"),
    KLAV_DVIPM("emTeX - HP Laserjet (300x300 DPI)", "lj.cnf"),
    KLAV_DVIPM("emTeX - HP Laserjet IV (600x600 DPI)", "ljh.cnf"),
    KLAV_DVIPM("emTeX - Nec P6 / Epson LQ (360x360 DPI)", "p6h.cnf"),
    KLAV_DVIPM("emTeX - Nec P6 / Epson LQ (360x180 DPI)", "p6m.cnf"),
    KLAV_DVIPM("emTeX - Nec P6 / Epson LQ (180x180 DPI)", "p6l.cnf"),
    {"OS/2TeX - Ansehen", "/OS2TEX/BIN/DVI.EXE", "%1.DVI", Graphisch},
    {"TeX Live - xdvi", "/bin/xdvi", "%1.dvi", Graphisch},
};
#undef KLAV_DVIPM

#define KLAV_DOT(name, geraet, cnf)                                                                \
    { name, "/BIN/DVIDOT.EXE", geraet " @" cnf " /h=12 /fb /fa-", Fenster }
// The emTeX rows must come first and without a gap, at indices 0 to 17: SetzeTeXProgramme compares
// the index with DruckerMitAnschluss to decide on the port option. A further emTeX row needs that
// count raised, or the last emTeX printer loses its port.
const Vorlage drucker[] = {
    KLAV_DOT("emTeX - Canon BJ 10eh (360x360 DPI)", "bj10eh", "bj.cnf"),
    KLAV_DOT("emTeX - Canon BJ 300h (360x360 DPI)", "bj300h", "bj.cnf"),
    KLAV_DOT("emTeX - Epson FX 80 (240x216 DPI)", "fx80", "fx.cnf"),
    KLAV_DOT("emTeX - Epson FX 80 (120x72 DPI)", "fx80l", "mxl_fx.cnf"),
    KLAV_DOT("emTeX - Epson LQ (360x360 DPI)", "lqh", "p6h.cnf"),
    KLAV_DOT("emTeX - Epson LQ (360x180 DPI)", "lqm", "p6m.cnf"),
    KLAV_DOT("emTeX - Epson LQ (180x180 DPI)", "lql", "p6l.cnf"),
    KLAV_DOT("emTeX - Epson MX 80 (120x216 DPI)", "mx80", "mx.cnf"),
    KLAV_DOT("emTeX - Epson Stylus 800 (360x360 DPI)", "sty800", "sty.cnf"),
    {"emTeX - HP Deskjet (300x300 DPI)", "/BIN/DVIHPLJ.EXE",
     "+printer-model:deskjet @dj.cnf /h11.75 /w8.25 /fb /fa-", Fenster},
    {"emTeX - HP Laserjet (300x300 DPI)", "/BIN/DVIHPLJ.EXE", "@lj.cnf /fb /fa-", Fenster},
    {"emTeX - HP Laserjet IV (600x600 DPI)", "/BIN/DVIHPLJ.EXE",
     "@ljh.cnf /h12 /og=600 /om=2000 /fb /fa-", Fenster},
    KLAV_DOT("emTeX - Nec P6 (360x360 DPI)", "p6h", "p6h.cnf"),
    KLAV_DOT("emTeX - Nec P6 (360x180 DPI)", "p6m", "p6m.cnf"),
    KLAV_DOT("emTeX - Nec P6 (180x180 DPI)", "p6l", "p6l.cnf"),
    KLAV_DOT("emTeX - Nec P7 (360x360 DPI)", "p7h", "p6h.cnf"),
    KLAV_DOT("emTeX - Nec P7 (360x180 DPI)", "p7m", "p6m.cnf"),
    KLAV_DOT("emTeX - Nec P7 (180x180 DPI)", "p7l", "p6l.cnf"),
    {"OS/2TeX - Drucken", "/OS2TEX/BIN/DVI.EXE", "%1.DVI", Graphisch},
    {"TeX Live - dvips/lpr", "/bin/dvips", "-o !lpr %1.dvi", Fenster},
};
#undef KLAV_DOT
// The sets that name a port: the emTeX drivers.
constexpr int DruckerMitAnschluss = 18;

#define KLAV_DOTGR(name, cnf)                                                                      \
    { name, "/BIN/DVIDOT.EXE", "@" cnf " /fl=-1 /fb /fa-", Fenster }
const Vorlage graphik[] = {
    KLAV_DOTGR("emTeX - Canon BJ (360x360 DPI)", "bj.cnf"),
    KLAV_DOTGR("emTeX - Epson FX (240x216 DPI)", "fx.cnf"),
    KLAV_DOTGR("emTeX - Epson FX (120x216 DPI)", "mx_fx.cnf"),
    KLAV_DOTGR("emTeX - Epson FX (120x72 DPI)", "mxl_fx.cnf"),
    KLAV_DOTGR("emTeX - Epson MX (120x216 DPI)", "mx.cnf"),
    KLAV_DOTGR("emTeX - Epson Stylus (360x360 DPI)", "sty.cnf"),
    KLAV_DOTGR("emTeX - HP Deskjet (300x300 DPI)", "dj.cnf"),
    KLAV_DOTGR("emTeX - HP Laserjet (300x300 DPI)", "lj.cnf"),
    KLAV_DOTGR("emTeX - HP Laserjet IV (600x600 DPI)", "ljh.cnf"),
    KLAV_DOTGR("emTeX - Nec P6 / Epson LQ (360x360 DPI)", "p6h.cnf"),
    KLAV_DOTGR("emTeX - Nec P6 / Epson LQ (360x180 DPI)", "p6m.cnf"),
    KLAV_DOTGR("emTeX - Nec P6 / Epson LQ (180x180 DPI)", "p6l.cnf"),
    {"TeX Live - dvipng", "/bin/dvipng", "-D 300 -o %1-%d.png %1.dvi", Fenster},
};
#undef KLAV_DOTGR

// These programs are stored as they stand, without the TeX directory in front. The last row is
// what TexLiveSatz yields for the editor type, and so the editor of the default tool chain.
const Vorlage editor[] = {
    {"EPM", "EPM.EXE", "", Graphisch},
    {"System-Editor", "E.EXE", "", Graphisch},
    {"Texteditor", "/usr/bin/xdg-open", "", Graphisch},
};

struct Liste {
    const Vorlage* saetze;
    int anzahl;
};

// N is deduced from the array itself, so the count follows the table when rows are added.
template <std::size_t N> Liste liste(const Vorlage (&s)[N]) {
    return {s, static_cast<int>(N)};
}

Liste listeFuer(int32_t typ) {
    switch (typ) {
    case programm::LaTeX:
        return liste(latex);
    case programm::MusiXflx:
        return liste(musixflx);
    case programm::Ansehen:
        return liste(ansehen);
    case programm::Drucker1:
    case programm::Drucker2:
        return liste(drucker);
    case programm::Graphik:
        return liste(graphik);
    case programm::Editor:
        return liste(editor);
    // An unknown type gets an empty list: AnzahlSaetze is then 0, TexLiveSatz is -1, and the loops
    // over the sets do nothing.
    default:
        return {nullptr, 0};
    }
}

// The position is the stored port number, 0 for LPT1 up to 6 for COM4, so the order must stay.
const char* const anschluesse[] = {"LPT1", "LPT2", "LPT3", "COM1", "COM2", "COM3", "COM4"};

// "%2" as the TeX directory in every argument; an argument that then holds a blank is
// quoted, so it stays one argument when the parameters are split.
std::string MitTexVerzeichnis(const std::string& parameter, const std::string& t) {
    if (parameter.find("%2") == std::string::npos) return parameter;
    // Decided once for the whole directory, as the blank can only come in through it: the
    // parameters are split at blanks before the replacement. With "/opt/my tex", the argument
    // ".;%2/TEX" becomes "\".;/opt/my tex/TEX\"", while "-pi" next to it stays unquoted.
    const bool quoten = t.find_first_of(" \t") != std::string::npos;
    std::string aus, wort;
    auto fertig = [&] {
        // Two blanks in a row or a blank at the end leave no word; without this return an empty
        // one would be handled.
        if (wort.empty()) return;
        const bool mit = wort.find("%2") != std::string::npos;
        std::string neu;
        for (std::size_t i = 0; i < wort.size(); ++i) {
            // Near the end of the word compare takes just the characters that are left, so a lone
            // "%" there is copied as it is. The extra step of i passes over the "2".
            if (wort.compare(i, 2, "%2") == 0) {
                neu += t;
                ++i;
            } else {
                neu += wort[i];
            }
        }
        aus += mit && quoten ? "\"" + neu + "\"" : neu;
        wort.clear();
    };
    for (char c : parameter) {
        if (c == ' ') {
            fertig();
            aus += c;
        } else {
            wort += c;
        }
    }
    // The last argument has no blank after it and would be lost without this call.
    fertig();
    return aus;
}

} // namespace

int AnzahlSaetze(int32_t programType) {
    return listeFuer(programType).anzahl;
}

int TexLiveSatz(int32_t programType) {
    return AnzahlSaetze(programType) - 1;
}

std::vector<std::string> SatzNamen(int32_t programType) {
    const Liste l = listeFuer(programType);
    std::vector<std::string> namen;
    for (int i = 0; i < l.anzahl; ++i)
        namen.emplace_back(l.saetze[i].name);
    return namen;
}

void SetzeTeXProgramme(PROG_PAR& p, const VERZEICHNISSE& v) {
    const int32_t typ = p.programType();
    const Liste l = listeFuer(typ);
    const int i = p.presetIndex();
    // The mark for a user-defined record, 255, lies above every list's count, so such a record
    // leaves here with the user's own name, path and parameters untouched.
    if (i >= l.anzahl) return;
    const Vorlage& s = l.saetze[i];
    const std::string& t = v.texSystemDir();
    p.setProgramName(s.name);
    p.setProgramPath(typ == programm::Editor ? std::string(s.programm) : t + s.programm);
    std::string parameter = s.parameter;
    // "%2" is resolved for LaTeX alone, the one table that uses it. A "%1" in the other tables
    // stays in the stored parameters.
    if (typ == programm::LaTeX) parameter = MitTexVerzeichnis(parameter, t);
    // Printer set 0 on port 0 becomes "bj10eh @bj.cnf /h=12 /fb /fa- /po=LPT1". A port number of 7
    // or more adds no option, so the table is not read past its end.
    if ((typ == programm::Drucker1 || typ == programm::Drucker2) && i < DruckerMitAnschluss &&
        p.printerPort() < std::size(anschluesse))
        parameter += std::string(" /po=") + anschluesse[p.printerPort()];
    p.setProgramParameters(parameter);
    p.setSessionType(s.sitzung);
}

bool IstTexLiveProgramm(const PROG_PAR& p) {
    // For a built-in record the index alone decides; the path is looked at just for user-defined
    // ones.
    if (p.presetIndex() != PROG_PAR::Benutzerdefiniert)
        return p.presetIndex() == TexLiveSatz(p.programType());
    const std::string name = NameVon(p.programPath());
    // The search is tied to position 0, so it tests the beginning of the name: "xdvi-xaw" counts
    // as xdvi, but "myxdvi" does not.
    for (const char* programm : {"xdvi", "dvips", "dvipng"})
        if (name.rfind(programm, 0) == 0) return true;
    return false;
}

ProgrammSeite InitTeXProgramme(const PROG_PAR& p) {
    ProgrammSeite s;
    const int32_t typ = p.programType();
    s.beschriftung = typ == programm::LaTeX      ? txt::SatzprogrammLabel
                     : typ == programm::MusiXflx ? txt::MusixtexProgrammLabel
                     : typ == programm::Editor   ? txt::EditorLabel
                                                 : 0;
    const bool drucker = typ == programm::Drucker1 || typ == programm::Drucker2;
    s.mitName = drucker || typ == programm::Graphik;
    s.name = p.programName();
    s.saetze = SatzNamen(typ);
    // Must follow the set names directly: this puts the user-defined item at index anzahl, the
    // value the selection falls back to below.
    s.saetze.emplace_back(Text(txt::BenutzerdefiniertSatz));
    const int anzahl = AnzahlSaetze(typ);
    // The printers have 20 sets at indices 0 to 19, so a preset of 255 selects item 20, the
    // user-defined one. An index left over from a longer list ends there too.
    s.auswahl = p.presetIndex() < anzahl ? p.presetIndex() : anzahl;
    if (drucker) {
        s.anschluesse.assign(std::begin(anschluesse), std::end(anschluesse));
        // A port number outside the table is shown as the first port; the record itself is not
        // changed.
        s.anschluss = p.printerPort() < std::size(anschluesse) ? p.printerPort() : 0;
    }
    return s;
}

} // namespace klav
