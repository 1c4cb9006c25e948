/*
 * Builds the default tool chain record, with one program record per slot, and hands it over as the
 * default image when the stored record is read.
 */
#include "typeset/programme.h"

#include "common/verzeichnisse.h"
#include "typeset/programmsaetze.h"

namespace klav {

MUSICTEX MUSICTEX::Standard(const std::string& texFilesDir) {
    MUSICTEX m;
    m.setCustomEnvOn(0);
    m.setEnvFilePath(texFilesDir + "/TEXENV.DAT");
    const VERZEICHNISSE v = VERZEICHNISSE::Standard();
    const int32_t typen[Anzahl] = {programm::LaTeX,    programm::MusiXflx, programm::Ansehen,
                                   programm::Drucker1, programm::Drucker2, programm::Graphik,
                                   programm::Editor};
    for (int i = 0; i < Anzahl; ++i) {
        // Type and set index come first, because SetzeTeXProgramme reads both from the record.
        // LaTeX has three sets, so TexLiveSatz gives it index 2.
        PROG_PAR p;
        p.setProgramType(typen[i]);
        p.setPresetIndex(static_cast<uint16_t>(TexLiveSatz(typen[i])));
        SetzeTeXProgramme(p, v);
        m.setProgramm(i, p);
    }
    return m;
}

int HoleIniMusicTeX(Oberflaeche* ui, MUSICTEX& r, IniDatei* p) {
    return HoleIniRecord(ui, MUSICTEX::Schluessel, r,
                         MUSICTEX::Standard(VERZEICHNISSE::Standard().texFilesDir()), p);
}

} // namespace klav
