// The profile defaults a new document starts from and falls back on: read by whoever
// creates the document, so the document itself never opens the profile.
#pragma once

#include "score/klangeinstellungen.h"
#include "score/satzeinstellungen.h"

#include <string>

namespace klav {

class Oberflaeche;

struct DokumentVorgaben {
    // The built-in defaults, as when there is no profile.
    DokumentVorgaben();

    std::string texFilesDir; // the directory of the generated TeX files
    LAYOUT layout;
    NOTENABSTAND abstand;
    SYSTEME systeme;
    KANAL_EINST kanaele;
    DYNAMIK dynamik;
};

// The defaults from one opened profile; when it cannot be opened (message 4400 once)
// the built-in defaults stand.
DokumentVorgaben HoleIniVorgaben(Oberflaeche* ui);

} // namespace klav
