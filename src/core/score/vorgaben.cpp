/*
 * Builds a document's defaults in two layers: the constructor fills in the built-in values, then
 * HoleIniVorgaben hands them group by group to the readers of one opened profile.
 */
#include "score/vorgaben.h"

#include "common/inifile.h"
#include "common/verzeichnisse.h"

namespace klav {

DokumentVorgaben::DokumentVorgaben()
    : texFilesDir(VERZEICHNISSE::Standard().texFilesDir()), layout(LAYOUT::Standard()),
      systeme(SYSTEME::Standard()), dynamik(DYNAMIK::Standard()) {
    kanaele.SetzeStandard();
}

DokumentVorgaben HoleIniVorgaben(Oberflaeche* ui) {
    DokumentVorgaben d;
    auto profil = OeffneIni(ui);
    if (!profil) return d;
    // Starts from the same standard directories as the constructor; of the result just texFilesDir
    // is kept.
    VERZEICHNISSE v = VERZEICHNISSE::Standard();
    HoleIniVerzeichnisse(ui, v, profil.get());
    d.texFilesDir = v.texFilesDir();
    HoleIniLayout(ui, d.layout, profil.get());
    HoleIniNotenAbstand(ui, d.abstand, profil.get());
    HoleIniSysteme(ui, d.systeme, profil.get());
    HoleIniKanaele(ui, d.kanaele, profil.get());
    HoleIniDynamik(ui, d.dynamik, profil.get());
    return d;
}

} // namespace klav
