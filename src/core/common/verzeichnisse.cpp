/*
 * Finds the directories the program works with, from the environment, the password database, the
 * place of the executable and the file system, and creates missing ones. VERZEICHNISSE::Standard
 * gathers them into the built-in record, and ErzeugeStandardVerzeichnis compares a given record
 * with it before it creates anything. Nothing is cached, so a changed HOME changes the defaults at
 * the next call.
 */
#include "common/verzeichnisse.h"

#include "common/pfad.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef KLAV_RESOURCES_DIR
#define KLAV_RESOURCES_DIR ""
#endif

namespace klav {

std::string HeimVerzeichnis() {
    const char* h = std::getenv("HOME");
    if (h && *h) return h;
    if (passwd* pw = ::getpwuid(::getuid())) return pw->pw_dir ? pw->pw_dir : "/";
    return "/";
}

bool VerzeichnisDesPfadsDa(const std::string& pfad) {
    std::string verzeichnis = pfad;
    Trenne_Pfad(verzeichnis, nullptr);
    return IstVerzeichnis(verzeichnis);
}

bool IstVerzeichnis(const std::string& pfad) {
    struct stat st {};
    return !pfad.empty() && ::stat(pfad.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string EigenesProgrammVerzeichnis() {
    char buf[PATH_MAX];
    // readlink writes no terminator, so the string below is built from the returned length.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    std::string exe(buf, static_cast<std::size_t>(n));
    auto schnitt = exe.rfind('/');
    return schnitt == std::string::npos ? std::string() : exe.substr(0, schnitt);
}

std::string ProgrammDatenVerzeichnis() {
    const std::string bin = EigenesProgrammVerzeichnis();
    // Example: an executable in /opt/k/bin leads to /opt/k/share/klavaro. Without that directory
    // the path set at build time is returned, which may be "".
    auto oben = bin.rfind('/');
    if (oben != std::string::npos) {
        std::string share = bin.substr(0, oben) + "/share/klavaro";
        if (IstVerzeichnis(share)) return share;
    }
    return KLAV_RESOURCES_DIR;
}

std::string StandardProfilVerzeichnis() {
    return HeimVerzeichnis() + "/Klavaro";
}

bool ErzeugeVerzeichnis(const std::string& pfad) {
    if (pfad.empty()) return false;
    if (IstVerzeichnis(pfad)) return true;
    // Starts at 1 so that a leading "/" gives no empty part: "/a/b" creates "/a", then "/a/b".
    // EEXIST is also reported for a plain file of that name, which is why the end result is tested
    // again below.
    for (std::size_t i = 1; i <= pfad.size(); ++i) {
        if (i == pfad.size() || pfad[i] == '/') {
            std::string teil = pfad.substr(0, i);
            if (::mkdir(teil.c_str(), 0777) != 0 && errno != EEXIST) return false;
        }
    }
    return IstVerzeichnis(pfad);
}

VERZEICHNISSE VERZEICHNISSE::Standard() {
    VERZEICHNISSE v;
    std::string h = StandardProfilVerzeichnis();
    v.setPfad(Programm, ProgrammDatenVerzeichnis());
    v.setPfad(Dokumente, h + "/KVD2");
    v.setPfad(Austausch, h + "/IMPEXP");
    v.setPfad(Temp, h + "/TEMP");
    v.setPfad(TexDateien, h + "/TEX");
    v.setPfad(TexSystem, "/usr");
    v.setPfad(Bibliothek, "");
    return v;
}

void ErzeugeStandardVerzeichnis(const VERZEICHNISSE& v, int index) {
    std::string p = v.pfad(index);
    if (p == VERZEICHNISSE::Standard().pfad(index)) ErzeugeVerzeichnis(p);
}

} // namespace klav
