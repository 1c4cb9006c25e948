/*
 * Turns a program record into a started session. TeX_Aufrufen first builds the environment, then
 * the argument vector and start directory, and hands both to the session registry together with
 * the end notice. An environment file that cannot be read ends the call before anything is
 * started.
 */
#include "common/programmstart.h"

#include "common/argumente.h"
#include "common/oberflaeche.h"
#include "common/pfad.h"
#include "common/textids.h"
#include "common/umgebungsdatei.h"

#include <algorithm>

namespace klav {

// An id outside the five options counts as a text session too.
bool IstTextSitzung(int32_t sessionType) {
    return sessionType != txt::SitzungPresentationManager;
}

// Relies on the types being numbered without gaps: 155 passes, 156 is the editor and fails, 158 is
// out of range.
bool IstTexProgramm(int32_t programType) {
    return programType >= programm::LaTeX && programType <= programm::MusiXflx &&
           programType != programm::Editor;
}

void OhneShellEscape(std::vector<std::string>& argumente) {
    static const char* const erlauben[] = {"-shell-escape",     "--shell-escape",
                                           "-enable-write18",   "--enable-write18",
                                           "-shell-restricted", "--shell-restricted"};
    argumente.erase(std::remove_if(argumente.begin(), argumente.end(),
                                   [](const std::string& a) {
                                       return std::find(std::begin(erlauben), std::end(erlauben),
                                                        a) != std::end(erlauben);
                                   }),
                    argumente.end());
    const bool da = std::any_of(argumente.begin(), argumente.end(), [](const std::string& a) {
        return a == "-no-shell-escape" || a == "--no-shell-escape";
    });
    if (!da) argumente.insert(argumente.begin(), "-no-shell-escape");
}

ProgrammAufruf BaueProgrammAufruf(const PROG_PAR& p, const std::string& extra,
                                  const std::string& datei, int pfadModus,
                                  const std::string& texDir,
                                  const std::vector<std::string>& anhang) {
    ProgrammAufruf a;
    a.programm = p.programPath();
    std::string argument = datei;
    // Mode 0 splits /tmp/lied/satz.tex: the directory part becomes the start directory and
    // satz.tex the argument.
    if (pfadModus == PfadDateiVerzeichnis) {
        a.verzeichnis = datei;
        Trenne_Pfad(a.verzeichnis, &argument);
    } else {
        a.verzeichnis = a.programm;
        Trenne_Pfad(a.verzeichnis, nullptr);
    }
    // Checked after the split, which can expose a leading dash: /tmp/-x.tex leaves -x.tex and
    // becomes ./-x.tex, still the same file because the program starts in its directory.
    if (!argument.empty() && argument[0] == '-') argument = "./" + argument;
    // The two strings are joined without a separator, so extra must bring its own leading space to
    // begin a new argument.
    a.argumente = ProgrammArgumente(p.programParameters() + extra, argument, texDir);
    a.argumente.insert(a.argumente.end(), anhang.begin(), anhang.end());
    // Comes after anhang has been attached, so that the filter sees those arguments too.
    if (p.programType() == programm::LaTeX) OhneShellEscape(a.argumente);
    return a;
}

std::optional<std::vector<std::string>> ProgrammUmgebungFuer(Oberflaeche* ui, const PROG_PAR& p,
                                                             const std::string* umgebungsDatei) {
    std::vector<std::string> darueber;
    if (umgebungsDatei) {
        auto datei = LeseUmgebung(ui, *umgebungsDatei);
        if (!datei) return std::nullopt;
        darueber = std::move(*datei);
    }
    // Appended last because ProgrammUmgebung lets a later entry replace an earlier one:
    // openin_any=a from the file ends up as openin_any=p.
    if (IstTexProgramm(p.programType()))
        for (const char* e : {"openin_any=p", "openout_any=p", "shell_escape=f"})
            darueber.push_back(e);
    return ProgrammUmgebung(darueber);
}

ProgrammHandle TeX_Aufrufen(Oberflaeche* ui, ProgrammEndeMeldung beimEnde, const PROG_PAR& p,
                            const std::string* umgebungsDatei, const std::string& extra,
                            const std::string& datei, int pfadModus, const std::string& texDir,
                            const std::vector<std::string>& anhang) {
    auto umgebung = ProgrammUmgebungFuer(ui, p, umgebungsDatei);
    if (!umgebung) return 0;
    const ProgrammAufruf aufruf = BaueProgrammAufruf(p, extra, datei, pfadModus, texDir, anhang);
    ProzessAuftrag auftrag;
    auftrag.programm = aufruf.programm;
    auftrag.argumente = aufruf.argumente;
    auftrag.verzeichnis = aufruf.verzeichnis;
    auftrag.umgebung = std::move(*umgebung);
    // Joined for the title alone; the program gets its arguments from the vector, so spaces inside
    // one do not split it.
    std::string titel = aufruf.programm;
    for (const std::string& arg : aufruf.argumente)
        titel += " " + arg;
    const ProgrammHandle h = Sitzungen::Alle().Starte(
        std::move(auftrag), IstTextSitzung(p.sessionType()), titel, std::move(beimEnde));
    if (h == 0) Melde(ui, txt::ProgrammNichtStartbar, Symbol::Warnung, Knoepfe::Abbruch);
    return h;
}

} // namespace klav
