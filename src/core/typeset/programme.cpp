#include "typeset/programme.h"

#include "common/textids.h"
#include "common/verzeichnisse.h"

namespace klav {

namespace {

PROG_PAR programmSatz(int32_t typ, uint16_t preset, const char* name, const char* pfad,
                      const char* parameter, int32_t sitzung) {
    PROG_PAR p;
    p.setProgramType(typ);
    p.setPresetIndex(preset);
    p.setProgramName(name);
    p.setProgramPath(pfad);
    p.setProgramParameters(parameter);
    p.setSessionType(sitzung);
    return p;
}

} // namespace

MUSICTEX MUSICTEX::Standard(const std::string& texFilesDir) {
    MUSICTEX m;
    m.setCustomEnvOn(0);
    m.setEnvFilePath(texFilesDir + "/TEXENV.DAT");
    m.setProgramm(LaTeX, programmSatz(151, 2, "TeX Live - LaTeX", "/usr/bin/latex",
                                      "-interaction=nonstopmode -no-shell-escape",
                                      txt::SitzungOs2Fenster));
    m.setProgramm(MusiXflx, programmSatz(157, 2, "TeX Live - MusiXflx", "/usr/bin/musixflx", "",
                                         txt::SitzungOs2Fenster));
    m.setProgramm(Ansehen, programmSatz(152, 13, "TeX Live - xdvi", "/usr/bin/xdvi", "%1.dvi",
                                        txt::SitzungPresentationManager));
    m.setProgramm(Drucker1, programmSatz(153, 19, "TeX Live - dvips/lpr", "/usr/bin/dvips",
                                         "-o !lpr %1.dvi", txt::SitzungOs2Fenster));
    m.setProgramm(Drucker2, programmSatz(154, 19, "TeX Live - dvips/lpr", "/usr/bin/dvips",
                                         "-o !lpr %1.dvi", txt::SitzungOs2Fenster));
    m.setProgramm(Graphik, programmSatz(155, 12, "TeX Live - dvipng", "/usr/bin/dvipng",
                                        "-D 300 -o %1-%d.png %1.dvi", txt::SitzungOs2Fenster));
    m.setProgramm(Editor, programmSatz(156, 2, "Texteditor", "/usr/bin/xdg-open", "",
                                       txt::SitzungPresentationManager));
    return m;
}

int HoleIniMusicTeX(Oberflaeche* ui, MUSICTEX& r, IniDatei* p) {
    return HoleIniRecord(ui, MUSICTEX::Schluessel, r,
                         MUSICTEX::Standard(VERZEICHNISSE::Standard().texFilesDir()), p);
}

} // namespace klav
