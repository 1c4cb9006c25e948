/*
 * Turns a program record and a file into a running external program, with tighter limits for the
 * TeX tools. TeX_Aufrufen prepares the environment first, gives a TeX program a job directory of
 * its own when it is to run beside its file, has BaueProgrammAufruf form the command line, and
 * hands the whole to Sitzungen. When the program ends, the wrapped callback brings the outputs
 * back before the caller's callback runs. A result of 0 means that nothing was started.
 */
#include "common/programmstart.h"

#include "common/argumente.h"
#include "common/oberflaeche.h"
#include "common/pfad.h"
#include "common/satzverzeichnis.h"
#include "common/textids.h"
#include "common/umgebungsdatei.h"

#include <algorithm>
#include <memory>

namespace klav {

bool IstTextSitzung(int32_t sessionType) {
    // Any value other than this one counts as a text session, including unknown ones.
    return sessionType != txt::SitzungPresentationManager;
}

bool IstTexProgramm(int32_t programType) {
    // Relies on the type numbers being consecutive: 151 to 157 without 156, the editor. A new type
    // numbered within this range would be treated as a TeX program.
    return programType >= programm::LaTeX && programType <= programm::MusiXflx &&
           programType != programm::Editor;
}

void BegrenzeTexZugriff(std::vector<std::string>& umgebung) {
    // Both variables name a further place where TeX may write even under the restrictive setting
    // below, so they have to go. The names include "=", so variables that merely begin alike stay.
    for (const char* name : {"TEXMFOUTPUT=", "TEXMF_OUTPUT_DIRECTORY="})
        umgebung.erase(
            std::remove_if(umgebung.begin(), umgebung.end(),
                           [name](const std::string& e) { return e.rfind(name, 0) == 0; }),
            umgebung.end());
    for (const char* e : {"openin_any=p", "openout_any=p", "shell_escape=f"})
        SetzeVariable(umgebung, e);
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
    // Put in front so that it stands before the file name. {"-shell-escape", "a.tex"} becomes
    // {"-no-shell-escape", "a.tex"}.
    if (!da) argumente.insert(argumente.begin(), "-no-shell-escape");
}

ProgrammAufruf BaueProgrammAufruf(const PROG_PAR& p, const std::string& extra,
                                  const std::string& datei, int pfadModus,
                                  const std::string& texDir,
                                  const std::vector<std::string>& anhang) {
    ProgrammAufruf a;
    a.programm = p.programPath();
    std::string argument = datei;
    // In this mode "/a/b/x.tex" gives the working directory "/a/b" and the argument "x.tex". In
    // other modes the argument stays the full name and the program runs in its own directory,
    // "/usr/bin" for "/usr/bin/latex".
    if (pfadModus == PfadDateiVerzeichnis) {
        a.verzeichnis = datei;
        Trenne_Pfad(a.verzeichnis, &argument);
    } else {
        a.verzeichnis = a.programm;
        Trenne_Pfad(a.verzeichnis, nullptr);
    }
    // A file called "-x.tex" would be read as an option; "./-x.tex" names the same file.
    if (!argument.empty() && argument[0] == '-') argument = "./" + argument;
    // The extra text is joined without a blank, so it must bring its own separator.
    a.argumente = ProgrammArgumente(p.programParameters() + extra, argument, texDir);
    a.argumente.insert(a.argumente.end(), anhang.begin(), anhang.end());
    // Comes after the appended arguments, so that options from the record, from extra and from
    // anhang are filtered alike.
    if (p.programType() == programm::LaTeX) OhneShellEscape(a.argumente);
    return a;
}

std::optional<std::vector<std::string>> ProgrammUmgebungFuer(Oberflaeche* ui, const PROG_PAR& p,
                                                             const std::string* umgebungsDatei) {
    std::vector<std::string> darueber;
    if (umgebungsDatei) {
        auto datei = LeseUmgebung(ui, *umgebungsDatei);
        // No result means the environment file could not be read, and the caller gives up the
        // start rather than run without those settings.
        if (!datei) return std::nullopt;
        darueber = std::move(*datei);
    }
    std::vector<std::string> umgebung = ProgrammUmgebung(darueber);
    // Applied last, so the limits prevail over values from the environment file.
    if (IstTexProgramm(p.programType())) BegrenzeTexZugriff(umgebung);
    return umgebung;
}

ProgrammHandle TeX_Aufrufen(Oberflaeche* ui, ProgrammEndeMeldung beimEnde, const PROG_PAR& p,
                            const std::string* umgebungsDatei, const std::string& extra,
                            const std::string& datei, int pfadModus, const std::string& texDir,
                            const std::vector<std::string>& anhang) {
    auto umgebung = ProgrammUmgebungFuer(ui, p, umgebungsDatei);
    if (!umgebung) return 0;
    std::shared_ptr<SatzVerzeichnis> job;
    std::string argument = datei;
    // Both conditions matter: an editor gets the real file even in this mode, because its changes
    // belong there and not in a job directory.
    if (pfadModus == PfadDateiVerzeichnis && IstTexProgramm(p.programType())) {
        std::string dir = datei, name;
        Trenne_Pfad(dir, &name);
        job = std::make_shared<SatzVerzeichnis>();
        if (!job->Oeffne(dir, name, SatzEingaben)) {
            Melde(ui, txt::SatzVerzeichnisFehler, Symbol::Warnung, Knoepfe::Abbruch,
                  dir.empty() ? "." : dir);
            return 0;
        }
        // BaueProgrammAufruf splits this path again, which makes the job's directory the working
        // directory.
        argument = job->verzeichnis() + "/" + job->name();
        // The outputs go beside the TeX file, and the job's directory away, before anyone
        // hears of the end.
        beimEnde = [job, weiter = std::move(beimEnde)](ProgrammHandle h,
                                                       const ProzessErgebnis& e) mutable {
            // The captured job keeps the directory alive after TeX_Aufrufen has returned. The
            // outputs must be taken over before reset gives up this reference.
            job->UebernimmAusgaben();
            job.reset();
            if (weiter) weiter(h, e);
        };
    }
    const ProgrammAufruf aufruf = BaueProgrammAufruf(p, extra, argument, pfadModus, texDir, anhang);
    ProzessAuftrag auftrag;
    auftrag.programm = aufruf.programm;
    auftrag.argumente = aufruf.argumente;
    auftrag.verzeichnis = aufruf.verzeichnis;
    auftrag.umgebung = std::move(*umgebung);
    // For display only: arguments are joined by blanks without quoting, while the program receives
    // them as a list.
    std::string titel = aufruf.programm;
    for (const std::string& arg : aufruf.argumente)
        titel += " " + arg;
    const ProgrammHandle h = Sitzungen::Alle().Starte(
        std::move(auftrag), IstTextSitzung(p.sessionType()), titel, std::move(beimEnde));
    if (h == 0) Melde(ui, txt::ProgrammNichtStartbar, Symbol::Warnung, Knoepfe::Abbruch);
    return h;
}

} // namespace klav
