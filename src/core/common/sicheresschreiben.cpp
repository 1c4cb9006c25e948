#include "common/sicheresschreiben.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace klav {

namespace {

std::mutex& StoerungSperre() {
    static std::mutex m;
    return m;
}
DateiStoerung& Stoerung() {
    static DateiStoerung s;
    return s;
}
std::atomic<bool> stoerungAn{false};

// True (with errno set) when the seam makes this step fail.
bool scheitert(DateiSchritt schritt) {
    if (!stoerungAn.load(std::memory_order_acquire)) return false;
    DateiStoerung f;
    {
        std::lock_guard<std::mutex> sperre(StoerungSperre());
        f = Stoerung();
    }
    const int fehler = f ? f(schritt) : 0;
    if (fehler) errno = fehler;
    return fehler != 0;
}

void teile(const std::string& pfad, std::string& verzeichnis, std::string& name) {
    const auto p = pfad.rfind('/');
    if (p == std::string::npos) {
        verzeichnis = ".";
        name = pfad;
    } else {
        verzeichnis = p == 0 ? "/" : pfad.substr(0, p);
        name = pfad.substr(p + 1);
    }
}

constexpr char Zeichen[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t ZeichenAnzahl = sizeof Zeichen - 1;
constexpr std::size_t Zufallsstellen = 6;

bool istZeichen(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The hidden temporary names of a target: ".NAME.XXXXXX" in its directory.
std::string tempPraefix(const std::string& ziel) {
    std::string verzeichnis, name;
    teile(ziel, verzeichnis, name);
    return verzeichnis + "/." + name + ".";
}

std::string tempName(const std::string& ziel) {
    static std::mutex sperre;
    static std::mt19937_64 zufall{std::random_device{}()};
    std::string s = tempPraefix(ziel);
    std::lock_guard<std::mutex> l(sperre);
    // The process id keeps a forked child from drawing its parent's names.
    uint64_t z = zufall() ^ (static_cast<uint64_t>(::getpid()) << 20);
    for (std::size_t i = 0; i < Zufallsstellen; ++i, z /= ZeichenAnzahl)
        s += Zeichen[z % ZeichenAnzahl];
    return s;
}

bool gleicheDatei(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The data of a rename survives a crash only once the directory is on disk too.
void syncVerzeichnis(const std::string& ziel) {
    std::string verzeichnis, name;
    teile(ziel, verzeichnis, name);
    int fd = ::open(verzeichnis.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

void SetzeDateiStoerung(DateiStoerung stoerung) {
    std::lock_guard<std::mutex> sperre(StoerungSperre());
    stoerungAn.store(static_cast<bool>(stoerung), std::memory_order_release);
    Stoerung() = std::move(stoerung);
}

Abschluss UmbenenneOhneErsetzen(const std::string& von, const std::string& nach) {
    if (!scheitert(DateiSchritt::Umbenennen) &&
        ::renameat2(AT_FDCWD, von.c_str(), AT_FDCWD, nach.c_str(), RENAME_NOREPLACE) == 0)
        return Abschluss::Ok;
    if (errno == EEXIST) return Abschluss::Existiert;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return Abschluss::Fehler;
    if (::link(von.c_str(), nach.c_str()) != 0)
        return errno == EEXIST ? Abschluss::Existiert : Abschluss::Fehler;
    ::unlink(von.c_str());
    return Abschluss::Ok;
}

std::string EchteZieldatei(const std::string& name) {
    char echt[PATH_MAX];
    struct stat st {};
    if (::lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::realpath(name.c_str(), echt))
        return echt;
    return name;
}

void RaeumeVerwaisteAuf(const std::string& ziel) {
    const std::string praefix = tempPraefix(ziel);
    std::string verzeichnis, name;
    teile(ziel, verzeichnis, name);
    const std::string namePraefix = praefix.substr(verzeichnis.size() + 1);
    std::vector<std::string> kandidaten;
    if (DIR* d = ::opendir(verzeichnis.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string n = e->d_name;
            if (n.size() != namePraefix.size() + Zufallsstellen || n.rfind(namePraefix, 0) != 0)
                continue;
            bool passt = true;
            for (std::size_t i = namePraefix.size(); i < n.size(); ++i)
                passt = passt && istZeichen(n[i]);
            if (passt) kandidaten.push_back(verzeichnis + "/" + n);
        }
        ::closedir(d);
    }
    // A writer holds its temporary file locked until it is in place; what can be
    // locked belongs to no running writer.
    for (const std::string& pfad : kandidaten) {
        int fd = ::open(pfad.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat offen = {};
        struct stat jetzt = {};
        if (::fstat(fd, &offen) == 0 && S_ISREG(offen.st_mode) && offen.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(pfad.c_str(), &jetzt) == 0 &&
            gleicheDatei(offen, jetzt))
            ::unlink(pfad.c_str());
        ::close(fd);
    }
}

SichereDatei::SichereDatei(std::string ziel) : ziel_(std::move(ziel)) {}

SichereDatei::~SichereDatei() {
    verwerfen();
}

void SichereDatei::verwerfen() {
    // Removed while still locked, so no cleaner takes a later file of that name for it.
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
    if (datei_)
        std::fclose(datei_);
    else if (fd_ >= 0)
        ::close(fd_);
    datei_ = nullptr;
    fd_ = -1;
}

bool SichereDatei::Oeffne() {
    verwerfen();
    fehler_ = false;
    struct stat st {};
    const bool vorhanden = ::stat(ziel_.c_str(), &st) == 0;
    if (vorhanden && !S_ISREG(st.st_mode)) {
        // Nothing to lose in a device or a pipe, and no file to put beside it.
        direkt_ = true;
        fd_ = ::open(ziel_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    } else if (vorhanden && ::access(ziel_.c_str(), W_OK) != 0) {
        // Replacing would get round a file the user made read-only.
        return false;
    } else {
        direkt_ = false;
        RaeumeVerwaisteAuf(ziel_);
        for (int versuch = 0; versuch < 100 && fd_ < 0; ++versuch) {
            std::string name = tempName(ziel_);
            int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd < 0) {
                if (errno == EEXIST) continue;
                return false;
            }
            // A cleaner that locked the new file first has removed it: then another name.
            // Where the file system has no locks nobody can clean up, and nobody needs to.
            ::flock(fd, LOCK_EX);
            struct stat offen = {};
            struct stat jetzt = {};
            if (::fstat(fd, &offen) == 0 && offen.st_nlink > 0 &&
                ::lstat(name.c_str(), &jetzt) == 0 && gleicheDatei(offen, jetzt)) {
                fd_ = fd;
                temp_ = name;
            } else {
                ::close(fd);
            }
        }
    }
    if (fd_ < 0) return false;
    datei_ = ::fdopen(fd_, "wb");
    if (!datei_) {
        const int e = errno;
        verwerfen();
        errno = e;
        return false;
    }
    std::setvbuf(datei_, nullptr, _IOFBF, 1 << 16);
    return true;
}

bool SichereDatei::Schreibe(const void* daten, std::size_t n) {
    if (fehler_ || !datei_) return false;
    if (n == 0) return true;
    if (scheitert(DateiSchritt::Schreiben) || std::fwrite(daten, 1, n, datei_) != n) fehler_ = true;
    return !fehler_;
}

void SichereDatei::SetzeRechte(mode_t rechte) {
    rechte_ = rechte;
    rechteGesetzt_ = true;
}

Abschluss SichereDatei::Abschliessen(Ersetzen art) {
    const Abschluss a = vorbereiten();
    return a == Abschluss::Ok && !direkt_ ? einsetzen(art) : a;
}

Abschluss SichereDatei::scheitern(Abschluss a) {
    const int e = errno;
    verwerfen();
    errno = e;
    return a;
}

Abschluss SichereDatei::vorbereiten() {
    if (!datei_ || fehler_) return scheitern(Abschluss::Fehler);
    if (scheitert(DateiSchritt::Spuelen) || std::fflush(datei_) != 0 || std::ferror(datei_))
        return scheitern(Abschluss::Fehler);
    if (direkt_) {
        const bool ok = std::fclose(datei_) == 0;
        datei_ = nullptr;
        fd_ = -1;
        return ok ? Abschluss::Ok : Abschluss::Fehler;
    }
    struct stat alt {};
    if (rechteGesetzt_ || ::stat(ziel_.c_str(), &alt) == 0) {
        const mode_t rechte = rechteGesetzt_ ? rechte_ : (alt.st_mode & 07777);
        if (::fchmod(fd_, rechte) != 0) return scheitern(Abschluss::Fehler);
    }
    if (scheitert(DateiSchritt::Fsync) || ::fsync(fd_) != 0) return scheitern(Abschluss::Fehler);
    return Abschluss::Ok;
}

Abschluss SichereDatei::einsetzen(Ersetzen art) {
    // Renamed while the lock is still held: a closed temporary file is fair game
    // for a cleaner.
    if (art == Ersetzen::Ja) {
        if (scheitert(DateiSchritt::Umbenennen) || ::rename(temp_.c_str(), ziel_.c_str()) != 0)
            return scheitern(Abschluss::Fehler);
    } else {
        const Abschluss a = UmbenenneOhneErsetzen(temp_, ziel_);
        if (a != Abschluss::Ok) return scheitern(a);
    }
    temp_.clear();
    syncVerzeichnis(ziel_);
    verwerfen();
    return Abschluss::Ok;
}

SichereDatei& SichereDateiGruppe::Neu(std::string ziel) {
    dateien_.push_back(std::make_unique<SichereDatei>(std::move(ziel)));
    return *dateien_.back();
}

Abschluss SichereDateiGruppe::Abschliessen(Ersetzen art) {
    gescheitert_.clear();
    for (auto& d : dateien_) {
        const Abschluss a = d->vorbereiten();
        if (a != Abschluss::Ok) {
            gescheitert_ = d->ziel_;
            return verwerfen(a);
        }
    }
    // What each target held before, kept under a hidden second link until every
    // target has its new content.
    struct Eingesetzt {
        std::string ziel, alt;
        int sperre;
        struct stat neu;
    };
    std::vector<Eingesetzt> eingesetzt;
    auto zurueck = [&](Abschluss a) {
        const int e = errno;
        for (auto it = eingesetzt.rbegin(); it != eingesetzt.rend(); ++it) {
            struct stat jetzt {};
            if (!it->alt.empty())
                ::rename(it->alt.c_str(), it->ziel.c_str());
            else if (::lstat(it->ziel.c_str(), &jetzt) == 0 && gleicheDatei(jetzt, it->neu))
                ::unlink(it->ziel.c_str());
            if (it->sperre >= 0) ::close(it->sperre);
        }
        errno = e;
        return verwerfen(a);
    };
    for (auto& d : dateien_) {
        if (d->direkt_) continue;
        Eingesetzt e{d->ziel_, {}, -1, {}};
        if (::fstat(d->fd_, &e.neu) != 0) return zurueck(Abschluss::Fehler);
        if (art == Ersetzen::Ja) {
            // The old file's lock keeps a cleaner from taking the second link for a stale
            // temporary file. Where links fail, the file cannot come back.
            e.sperre = ::open(e.ziel.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
            if (e.sperre >= 0) {
                ::flock(e.sperre, LOCK_EX | LOCK_NB);
                for (int versuch = 0; versuch < 100 && e.alt.empty(); ++versuch) {
                    std::string name = tempName(e.ziel);
                    if (::link(e.ziel.c_str(), name.c_str()) == 0)
                        e.alt = std::move(name);
                    else if (errno != EEXIST)
                        break;
                }
            }
        }
        const Abschluss a = d->einsetzen(art);
        if (a != Abschluss::Ok) {
            gescheitert_ = e.ziel;
            if (!e.alt.empty()) ::unlink(e.alt.c_str());
            if (e.sperre >= 0) ::close(e.sperre);
            return zurueck(a);
        }
        eingesetzt.push_back(std::move(e));
    }
    for (const Eingesetzt& e : eingesetzt) {
        if (!e.alt.empty()) ::unlink(e.alt.c_str());
        if (e.sperre >= 0) ::close(e.sperre);
    }
    dateien_.clear();
    return Abschluss::Ok;
}

Abschluss SichereDateiGruppe::verwerfen(Abschluss a) {
    const int e = errno;
    dateien_.clear();
    errno = e;
    return a;
}

bool SichereKopie(const std::string& original, const std::string& sicherung) {
    RaeumeVerwaisteAuf(sicherung);
    struct stat o = {};
    struct stat s = {};
    if (::stat(original.c_str(), &o) != 0) return false;
    // Left by a save that failed after its backup link: the backup already holds
    // exactly what the original holds.
    if (::stat(sicherung.c_str(), &s) == 0 && gleicheDatei(o, s)) return true;

    if (!scheitert(DateiSchritt::SicherungVerweis)) {
        // The original's lock keeps a cleaner from taking the new link for a stale one.
        int sperre = ::open(original.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (sperre >= 0) ::flock(sperre, LOCK_EX | LOCK_NB);
        bool verbunden = false;
        bool ok = false;
        for (int versuch = 0; versuch < 100; ++versuch) {
            const std::string name = tempName(sicherung);
            if (::link(original.c_str(), name.c_str()) != 0) {
                if (errno == EEXIST) continue;
                break;
            }
            verbunden = true;
            struct stat verweis = {};
            const bool gesehen = ::lstat(name.c_str(), &verweis) == 0;
            ok = ::rename(name.c_str(), sicherung.c_str()) == 0;
            // A concurrent save may have put a link to the same file in place first;
            // the rename of two links to one file does nothing and leaves both names.
            struct stat danach = {};
            if (!ok ||
                (gesehen && ::lstat(name.c_str(), &danach) == 0 && gleicheDatei(verweis, danach)))
                ::unlink(name.c_str());
            break;
        }
        const int e = errno;
        if (sperre >= 0) ::close(sperre);
        errno = e;
        if (verbunden) return ok;
    }

    if (scheitert(DateiSchritt::SicherungKopie)) return false;
    const int ein = ::open(original.c_str(), O_RDONLY | O_CLOEXEC);
    if (ein < 0) return false;
    SichereDatei kopie(sicherung);
    kopie.SetzeRechte(o.st_mode & 07777);
    const bool ok = kopie.Oeffne() && LiesBloecke(ein, [&](const char* d, std::size_t n) {
                        return kopie.Schreibe(d, n);
                    });
    ::close(ein);
    return ok && kopie.Abschliessen() == Abschluss::Ok;
}

bool LiesBloecke(int fd, const std::function<bool(const char*, std::size_t)>& nimm) {
    std::vector<char> puffer(1 << 16);
    for (;;) {
        const ssize_t n = ::read(fd, puffer.data(), puffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n == 0;
        if (!nimm(puffer.data(), static_cast<std::size_t>(n))) return false;
    }
}

} // namespace klav
