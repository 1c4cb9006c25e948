/*
 * Checks an export job before it runs and proposes a file name for its dialog, preferring the last
 * one remembered in this process.
 */
#include "midi/exportauftrag.h"

#include "common/inifile.h"
#include "common/oberflaeche.h"
#include "common/pfad.h"
#include "common/textids.h"
#include "common/verzeichnisse.h"
#include "workspace/ausgabe.h"

#include <mutex>

namespace klav {

namespace {
// Guards letzterName; the lock is released before the profile is read, so no message or file
// access happens under it.
std::mutex sperre;
std::string letzterName; // in memory only
} // namespace

int PruefeExportAuftrag(Oberflaeche* ui, const AUSGABE& a) {
    if (!a.document || !StimmeExistiert(a.document)) {
        Melde(ui, txt::KeineStimme, Symbol::Warnung, Knoepfe::Abbruch);
        return 0;
    }
    // A negative number means no marked movement was found.
    if (HoleErsteSatzNummer(&a) < 0) {
        Melde(ui, txt::NichtsAusgewaehlt, Symbol::Warnung, Knoepfe::Abbruch);
        return 0;
    }
    return 1;
}

std::string HoleExportVorgabe(Oberflaeche* ui) {
    {
        std::lock_guard<std::mutex> l(sperre);
        // The remembered name is dropped in favour of the exchange directory when its own
        // directory no longer exists.
        if (!letzterName.empty() && VerzeichnisDesPfadsDa(letzterName)) return letzterName;
    }
    VERZEICHNISSE v = VERZEICHNISSE::Standard();
    HoleIniVerzeichnisse(ui, v);
    // The dialog starts there, so it must exist.
    ErzeugeStandardVerzeichnis(v, VERZEICHNISSE::Austausch);
    std::string pfad = v.exchangeDir();
    Verbinde_Pfad(pfad, "*.MID");
    return pfad;
}

void MerkeExportName(const std::string& name) {
    std::lock_guard<std::mutex> l(sperre);
    letzterName = name;
}

} // namespace klav
