/*
 * Holds one library path for the whole process behind a mutex and puts it in front of an inherited
 * colon list. SetzeDllVerzeichnis fills it from the settings; the one-argument MitDllVerzeichnis
 * hands a copy of it to the two-argument form. Until it is filled, the inherited list only loses
 * its empty elements.
 */
#include "common/system.h"

#include "common/inifile.h"
#include "common/verzeichnisse.h"

#include <mutex>

namespace klav {

namespace {

std::mutex dllSperre;
std::string& dllVerzeichnis() {
    static std::string pfad;
    return pfad;
}

// Drops empty elements of a ":" list: an empty element would stand for ".".
std::string ohneLeereElemente(const std::string& liste) {
    std::string ergebnis;
    std::size_t anfang = 0;
    while (anfang <= liste.size()) {
        std::size_t ende = liste.find(':', anfang);
        // The last element has no colon after it; the list's end stands in, and anfang then passes
        // the size and stops the loop. ":/a::/b" gives "/a:/b".
        if (ende == std::string::npos) ende = liste.size();
        if (ende > anfang) {
            if (!ergebnis.empty()) ergebnis += ':';
            ergebnis += liste.substr(anfang, ende - anfang);
        }
        anfang = ende + 1;
    }
    return ergebnis;
}

} // namespace

int VersionWarp() {
    return 1;
}

void SetzeDllVerzeichnis(Oberflaeche* ui) {
    VERZEICHNISSE v = VERZEICHNISSE::Standard();
    HoleIniVerzeichnisse(ui, v);
    if (!VersionWarp()) return;
    std::lock_guard<std::mutex> sperre(dllSperre);
    dllVerzeichnis() = ohneLeereElemente(v.libPath());
}

std::string HoleDllVerzeichnis() {
    std::lock_guard<std::mutex> sperre(dllSperre);
    return dllVerzeichnis();
}

std::string MitDllVerzeichnis(const std::string& ldLibraryPath) {
    return MitDllVerzeichnis(ldLibraryPath, HoleDllVerzeichnis());
}

std::string MitDllVerzeichnis(const std::string& ldLibraryPath, const std::string& verzeichnis) {
    const std::string vorn = ohneLeereElemente(verzeichnis);
    const std::string geerbt = ohneLeereElemente(ldLibraryPath);
    // The added colon compares whole elements: "/opt/lib2" does not count as beginning with
    // "/opt/lib" and becomes "/opt/lib:/opt/lib2".
    if (vorn.empty() || geerbt == vorn || geerbt.rfind(vorn + ":", 0) == 0) return geerbt;
    return geerbt.empty() ? vorn : vorn + ":" + geerbt;
}

} // namespace klav
