#include "ziele.h"

#include "konsole.h"

#include "common/texte.h"
#include "common/textids.h"
#include "score/kvd.h"

#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace klav {

namespace {

bool gleicheDatei(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The same path for two spellings of a name that does not exist yet.
std::string vergleichbar(const std::string& datei) {
    std::error_code fehler;
    const std::filesystem::path p = std::filesystem::weakly_canonical(datei, fehler);
    return fehler ? datei : p.string();
}

bool melde(Konsole& konsole, int textId, const std::string& datei) {
    Melde(&konsole, textId, Symbol::Fehler, Knoepfe::Ok, datei);
    return false;
}

} // namespace

void Ziele::Eingabe(const std::string& datei) {
    eingaben_.push_back(datei);
}

void Ziele::Ausgabe(const std::string& datei) {
    ziele_.push_back({datei, true});
}

void Ziele::KvdAusgabe(const Konsole& konsole, const std::string& datei) {
    Ausgabe(datei);
    // Only a replacing save makes a backup, and only --force lets a save replace.
    if (konsole.ersetzen()) Nebenbei(SicherungsDatei(datei));
}

void Ziele::Nebenbei(const std::string& datei) {
    ziele_.push_back({datei, false});
}

bool Ziele::Pruefe(Konsole& konsole) const {
    std::vector<struct stat> eingaben;
    for (const std::string& e : eingaben_) {
        struct stat st {};
        // An input that is not there is the loader's to report.
        if (::stat(e.c_str(), &st) == 0) eingaben.push_back(st);
    }
    // The file a name stands for, links followed: written through, they replace it.
    for (const Ziel& z : ziele_) {
        struct stat st {};
        if (::stat(z.datei.c_str(), &st) != 0) continue;
        for (const struct stat& e : eingaben)
            if (gleicheDatei(st, e)) return melde(konsole, txt::AusgabeIstEingabe, z.datei);
    }
    for (std::size_t i = 0; i < ziele_.size(); ++i)
        for (std::size_t k = 0; k < i; ++k) {
            struct stat a {
            }, b{};
            const bool beide = ::stat(ziele_[i].datei.c_str(), &a) == 0 &&
                               ::stat(ziele_[k].datei.c_str(), &b) == 0;
            if (beide ? gleicheDatei(a, b)
                      : vergleichbar(ziele_[i].datei) == vergleichbar(ziele_[k].datei))
                return melde(konsole, txt::AusgabeDoppelt, ziele_[i].datei);
        }
    if (konsole.ersetzen()) return true;
    for (const Ziel& z : ziele_) {
        struct stat st {};
        // A link that leads nowhere is a name in use as well.
        if (z.neu && ::lstat(z.datei.c_str(), &st) == 0)
            return melde(konsole, txt::AusgabeVorhanden, z.datei);
    }
    return true;
}

bool NimmErsetzen(int& argc, char** argv) {
    int bleibt = 0;
    for (int i = 0; i < argc; ++i)
        if (i < 2 || std::strcmp(argv[i], "--force") != 0) argv[bleibt++] = argv[i];
    const bool gefunden = bleibt != argc;
    argc = bleibt;
    argv[argc] = nullptr;
    return gefunden;
}

} // namespace klav
