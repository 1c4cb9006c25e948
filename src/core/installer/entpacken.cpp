/*
 * Unpacks a ZIP archive in two passes. pruefeAlle first reads the whole directory into a list of
 * Eintrag, resolving names and judging link targets, so a bad name or link stops the run before
 * the target is touched. entpacke then opens the target, compares the announced sizes with the
 * free space and hands the entries one by one to packeAus. From there paths are walked by
 * descriptor, component by component, starting at the target. A single Fehler travels through the
 * calls and carries the result code and the reason for the final message.
 */
#include "installer/entpacken.h"

#include "common/texte.h"
#include "common/verzeichnisse.h"

#include <zip.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace klav {

namespace {

// Andere is any kind that is neither file, directory nor link; packeAus skips it with a warning.
enum class Art { Datei, Verzeichnis, Verweis, Andere };

// An entry as pruefeAlle accepted it. Paths on disk are built from teile alone, which is never
// empty here; name is the archive's spelling and serves messages. verweis is filled for links
// only.
struct Eintrag {
    zip_uint64_t index = 0;
    std::string name;
    std::vector<std::string> teile;
    Art art = Art::Datei;
    mode_t rechte = 0644;
    // Stays 0 when the archive states no size; kopiereDaten then rejects the entry at its first
    // byte.
    zip_uint64_t groesse = 0;
    time_t zeit = 0;
    std::string verweis;
};

// A descriptor closed when it goes out of scope.
class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    // Swapping hands the old descriptor to the temporary on the right, whose destructor closes it.
    // In oeffneOrdner this closes the parent as soon as the child is taken over.
    Fd& operator=(Fd&& o) noexcept {
        std::swap(fd_, o.fd_);
        return *this;
    }
    int get() const { return fd_; }
    // Gives up ownership: the caller must close the result.
    int release() {
        int f = fd_;
        fd_ = -1;
        return f;
    }

  private:
    int fd_;
};

// One failure with the reason the user is told.
struct Fehler {
    int rc = entpackrc::Ok;
    int textId = 0;
    std::string grund;
};

Fehler ausErrno(int e, const std::string& name) {
    // A full disk and an exhausted quota share one result, apart from other write errors.
    if (e == ENOSPC || e == EDQUOT) return {entpackrc::Voll, txt::EntpackPlatz, name};
    return {entpackrc::Schreibfehler, txt::EntpackSchreibfehler, name + ": " + std::strerror(e)};
}

std::string zipFehlerText(int code) {
    zip_error_t fehler;
    zip_error_init_with_code(&fehler, code);
    // Copied before zip_error_fini, since the message belongs to the error object.
    std::string text = zip_error_strerror(&fehler);
    zip_error_fini(&fehler);
    return text;
}

Art artVon(zip_t* za, zip_uint64_t i, const std::string& name, mode_t& rechte) {
    zip_uint8_t system = 0;
    zip_uint32_t attribute = 0;
    // Unix archives keep the file mode in the upper 16 bits: 0x81A40000 shifted down is octal
    // 100644, a regular file with rights 0644. Without such a mode the defaults below apply.
    bool unixModus = zip_file_get_external_attributes(za, i, 0, &system, &attribute) == 0 &&
                     system == ZIP_OPSYS_UNIX && (attribute >> 16) != 0;
    mode_t modus = static_cast<mode_t>(attribute >> 16);
    bool ordner = !name.empty() && name.back() == '/';
    // Set-id and sticky bits never come from an archive.
    rechte = unixModus ? (modus & 0777) : (ordner ? 0755 : 0644);
    // A trailing slash decides before the mode is looked at.
    if (ordner) return Art::Verzeichnis;
    if (!unixModus || S_ISREG(modus)) return Art::Datei;
    if (S_ISDIR(modus)) return Art::Verzeichnis;
    if (S_ISLNK(modus)) return Art::Verweis;
    return Art::Andere;
}

// The content of a link entry: its target path.
bool liesVerweis(zip_t* za, Eintrag& e, Fehler& f) {
    // Bounds the target by the buffer below before the entry is opened.
    if (e.groesse >= PATH_MAX) {
        f = {entpackrc::Verweigert, txt::EntpackVerweigert, e.name};
        return false;
    }
    zip_file_t* zf = zip_fopen_index(za, e.index, 0);
    if (!zf) {
        f = {entpackrc::Archivfehler, txt::EntpackBeschaedigt, zip_strerror(za)};
        return false;
    }
    char buf[PATH_MAX];
    zip_int64_t n = zip_fread(zf, buf, sizeof buf);
    // The text must be taken before zip_fclose frees zf.
    std::string grund = n < 0 ? zip_file_strerror(zf) : "";
    int rc = zip_fclose(zf);
    if (n < 0 || rc != 0) {
        f = {entpackrc::Archivfehler, txt::EntpackBeschaedigt, n < 0 ? grund : zipFehlerText(rc)};
        return false;
    }
    e.verweis.assign(buf, static_cast<std::size_t>(n));
    // symlinkat would stop at an embedded null, so the link made would differ from the target that
    // was checked.
    if (e.verweis.empty() || e.verweis.find('\0') != std::string::npos) {
        f = {entpackrc::Verweigert, txt::EntpackVerweigert, e.name};
        return false;
    }
    return true;
}

// Reads and checks every entry before anything is written.
bool pruefeAlle(zip_t* za, std::vector<Eintrag>& liste, zip_uint64_t& summe, Fehler& f) {
    zip_int64_t anzahl = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < anzahl; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
            !(st.valid & ZIP_STAT_NAME)) {
            f = {entpackrc::Archivfehler, txt::EntpackBeschaedigt, zip_strerror(za)};
            return false;
        }
        Eintrag e;
        e.index = static_cast<zip_uint64_t>(i);
        e.name = st.name;
        auto teile = ZielKomponenten(e.name);
        if (!teile) {
            f = {entpackrc::Verweigert, txt::EntpackVerweigert, e.name};
            return false;
        }
        // Names such as "./" or "a/.." resolve to nothing. Skipping them also guarantees the last
        // component that the code below relies on.
        if (teile->empty()) continue; // the target itself
        e.teile = std::move(*teile);
        e.art = artVon(za, e.index, e.name, e.rechte);
        e.groesse = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        e.zeit = (st.valid & ZIP_STAT_MTIME) ? st.mtime : 0;
        if (e.art == Art::Verweis) {
            if (!liesVerweis(za, e, f)) return false;
            // The directory holding the link: for "a/b/l" it is a, b.
            std::vector<std::string> ort(e.teile.begin(), e.teile.end() - 1);
            if (!VerweisBleibtInnen(ort, e.verweis)) {
                f = {entpackrc::Verweigert, txt::EntpackVerweigert, e.name};
                return false;
            }
        }
        // A sum that wraps round becomes smaller than before; it is pinned to the maximum so that
        // the space check fails instead of passing on a small remainder.
        if (e.art == Art::Datei) summe = summe + e.groesse < summe ? UINT64_MAX : summe + e.groesse;
        liste.push_back(std::move(e));
    }
    return true;
}

// The directory of the first anzahl components below basis, created where missing and
// never reached through a symbolic link. A directory made for the entry itself gets
// its rights; the kernel takes the umask off, as for every directory made here.
int oeffneOrdner(int basis, const Eintrag& e, std::size_t anzahl, Fehler& f) {
    // A duplicate, because Fd closes what it holds while basis is needed for later entries. With
    // anzahl 0 this duplicate is the result.
    Fd fd(::dup(basis));
    if (fd.get() < 0) {
        f = ausErrno(errno, e.name);
        return -1;
    }
    for (std::size_t j = 0; j < anzahl; ++j) {
        const char* teil = e.teile[j].c_str();
        // O_NOFOLLOW makes the open fail on a symbolic link, including one that an earlier entry
        // of the same archive has made.
        constexpr int art = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        int neu = ::openat(fd.get(), teil, art);
        if (neu < 0 && errno == ENOENT) {
            // The owner keeps the right to fill it with the entries that follow.
            const bool eigener = e.art == Art::Verzeichnis && j + 1 == e.teile.size();
            const mode_t rechte = eigener ? (e.rechte | S_IRWXU) : 0755;
            // EEXIST means something else created the name in between; the open that follows
            // decides whether it is usable.
            if (::mkdirat(fd.get(), teil, rechte) != 0 && errno != EEXIST) {
                f = ausErrno(errno, e.name);
                return -1;
            }
            neu = ::openat(fd.get(), teil, art);
        }
        if (neu < 0) {
            // Saved because fstatat may overwrite errno. The lookup separates a link in the path,
            // which is refused, from an ordinary failure.
            int fehler = errno;
            struct stat st {};
            if (::fstatat(fd.get(), teil, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
                f = {entpackrc::Verweigert, txt::EntpackVerweigert, e.name};
            else
                f = ausErrno(fehler, e.name);
            return -1;
        }
        fd = Fd(neu);
    }
    return fd.release();
}

// A hidden name beside the final one; the entry takes its name only when complete.
std::string tempName() {
    // Process id and counter keep names apart between processes and threads; a leftover file of
    // the same name is met by the retries in schreibeEintrag.
    static std::atomic<unsigned> zaehler{0};
    return ".klav-entpacken-" + std::to_string(::getpid()) + "-" + std::to_string(zaehler++);
}

bool kopiereDaten(zip_t* za, const Eintrag& e, int fd, Fehler& f) {
    zip_file_t* zf = zip_fopen_index(za, e.index, 0);
    if (!zf) {
        f = {entpackrc::Archivfehler, txt::EntpackBeschaedigt, zip_strerror(za)};
        return false;
    }
    static thread_local char buf[1 << 16];
    zip_uint64_t gesamt = 0;
    bool gut = true;
    for (;;) {
        zip_int64_t n = zip_fread(zf, buf, sizeof buf);
        if (n < 0) {
            f = {entpackrc::Archivfehler, txt::EntpackBeschaedigt, zip_file_strerror(zf)};
            gut = false;
            break;
        }
        if (n == 0) break;
        gesamt += static_cast<zip_uint64_t>(n);
        // More data than the directory announced: the free-space check was deceived.
        if (gesamt > e.groesse) {
            f = {entpackrc::Archivfehler, txt::EntpackBeschaedigt, e.name};
            gut = false;
            break;
        }
        // write may take fewer bytes than offered, so the loop continues at weg until the block is
        // out; an interrupted call is repeated.
        for (zip_int64_t weg = 0; weg < n;) {
            ssize_t w = ::write(fd, buf + weg, static_cast<std::size_t>(n - weg));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) {
                f = ausErrno(errno, e.name);
                gut = false;
                break;
            }
            weg += w;
        }
        if (!gut) break;
    }
    int rc = zip_fclose(zf);
    // A failure on closing counts only when nothing failed earlier, so f keeps the first reason.
    if (gut && rc != 0) {
        f = {entpackrc::Archivfehler, txt::EntpackBeschaedigt, zipFehlerText(rc)};
        gut = false;
    }
    return gut;
}

// Writes a file or a link under a temporary name in ordner and renames it over the
// final name (which replaces a link of that name, never what it points to).
bool schreibeEintrag(zip_t* za, const Eintrag& e, int ordner, Fehler& f) {
    const std::string& name = e.teile.back();
    std::string temp;
    bool gut = false;
    if (e.art == Art::Verweis) {
        for (int versuch = 0; versuch < 100 && !gut; ++versuch) {
            temp = tempName();
            // symlinkat does not replace an existing name, so a clash shows as EEXIST and the next
            // temporary name is tried.
            gut = ::symlinkat(e.verweis.c_str(), ordner, temp.c_str()) == 0;
            if (!gut && errno != EEXIST) break;
        }
        if (!gut) {
            f = ausErrno(errno, e.name);
            return false;
        }
    } else {
        Fd fd;
        // Made with the entry's rights, so the kernel takes the umask off them.
        for (int versuch = 0; versuch < 100 && fd.get() < 0; ++versuch) {
            temp = tempName();
            fd = Fd(::openat(ordner, temp.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, e.rechte));
            // errno still belongs to openat here: after a failure both sides of the assignment
            // hold -1, and no close runs.
            if (fd.get() < 0 && errno != EEXIST) break;
        }
        if (fd.get() < 0) {
            f = ausErrno(errno, e.name);
            return false;
        }
        gut = kopiereDaten(za, e, fd.get(), f);
        if (gut) {
            if (e.zeit > 0) {
                // Access and modification time, set after the last write, which would otherwise
                // change the modification time again.
                timespec zeiten[2] = {{e.zeit, 0}, {e.zeit, 0}};
                ::futimens(fd.get(), zeiten);
            }
            // Some file systems report a failed write only on close, so the result is checked
            // before the rename. release keeps the destructor from closing a second time.
            if (::close(fd.release()) != 0) {
                f = ausErrno(errno, e.name);
                gut = false;
            }
        }
    }
    if (gut) {
        struct stat st {};
        // A file or link never takes the place of an existing directory; the entry fails with
        // EISDIR.
        if (::fstatat(ordner, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
            f = ausErrno(EISDIR, e.name);
            gut = false;
        } else if (::renameat(ordner, temp.c_str(), ordner, name.c_str()) != 0) {
            f = ausErrno(errno, e.name);
            gut = false;
        }
    }
    // Whatever failed after the temporary name was made, it is removed and the old file of the
    // final name stays.
    if (!gut) ::unlinkat(ordner, temp.c_str(), 0);
    return gut;
}

bool packeAus(zip_t* za, const Eintrag& e, int basis, Fehler& f, const EntpackMeldung& m) {
    if (e.art == Art::Andere) {
        if (m) m(TextMit(txt::EntpackUebersprungen, e.name));
        // Returns true, so the run goes on; the code stays in f and becomes the result unless a
        // later failure replaces it.
        f.rc = entpackrc::Warnung;
        return true;
    }
    if (e.art == Art::Verzeichnis) {
        // A directory that is there keeps its rights.
        Fd ordner(oeffneOrdner(basis, e, e.teile.size(), f));
        if (ordner.get() < 0) return false;
        if (m) m(TextMit(txt::EntpackVerzeichnis, e.name));
        return true;
    }
    Fd ordner(oeffneOrdner(basis, e, e.teile.size() - 1, f));
    if (ordner.get() < 0 || !schreibeEintrag(za, e, ordner.get(), f)) return false;
    if (m) m(TextMit(e.art == Art::Verweis ? txt::EntpackVerweis : txt::EntpackDatei, e.name));
    return true;
}

int entpacke(zip_t* za, const std::string& ziel, const EntpackMeldung& m) {
    std::vector<Eintrag> liste;
    zip_uint64_t summe = 0;
    Fehler f;
    bool gut = pruefeAlle(za, liste, summe, f);
    Fd basis;
    if (gut) {
        // The open that follows tells whether the directory is there.
        ErzeugeVerzeichnis(ziel);
        basis = Fd(::open(ziel.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (basis.get() < 0) {
            f = ausErrno(errno, ziel);
            gut = false;
        }
    }
    if (gut) {
        struct statvfs vfs {};
        // The quotient is rounded down, hence ">=": with 4096-byte blocks and 3 free, 10000 bytes
        // give 2 and pass, 12288 give 3 and are refused. If the file system cannot be queried, the
        // check is skipped.
        if (summe > 0 && ::fstatvfs(basis.get(), &vfs) == 0 &&
            summe / vfs.f_frsize >= static_cast<zip_uint64_t>(vfs.f_bavail)) {
            f = {entpackrc::Voll, txt::EntpackPlatz, ziel};
            gut = false;
        }
    }
    // Stops at the first failure; entries already unpacked remain.
    for (std::size_t i = 0; gut && i < liste.size(); ++i)
        gut = packeAus(za, liste[i], basis.get(), f, m);
    if (!gut && m) m(TextMit(f.textId, f.grund));
    return f.rc;
}

} // namespace

std::optional<std::vector<std::string>> ZielKomponenten(const std::string& name) {
    if (name.empty() || name.front() == '/') return std::nullopt;
    std::vector<std::string> teile;
    std::size_t anfang = 0;
    // "<=" lets a trailing slash yield one last empty part, which is dropped. "a/./b//c" gives a,
    // b, c, while "a/../../x" empties the list and then fails at the second "..".
    while (anfang <= name.size()) {
        std::size_t ende = name.find('/', anfang);
        if (ende == std::string::npos) ende = name.size();
        std::string teil = name.substr(anfang, ende - anfang);
        if (teil == "..") {
            if (teile.empty()) return std::nullopt;
            teile.pop_back();
        } else if (!teil.empty() && teil != ".") {
            teile.push_back(std::move(teil));
        }
        anfang = ende + 1;
    }
    return teile;
}

bool VerweisBleibtInnen(const std::vector<std::string>& ort, const std::string& verweis) {
    if (verweis.empty() || verweis.front() == '/') return false;
    // Counts the real directories above the link, since oeffneOrdner passes through no links. From
    // a/b, "../../c" reaches 0 and is accepted, "../../../c" is refused, and so is "c/../d".
    std::size_t tiefe = ort.size();
    bool vorne = true;
    std::size_t anfang = 0;
    while (anfang <= verweis.size()) {
        std::size_t ende = verweis.find('/', anfang);
        if (ende == std::string::npos) ende = verweis.size();
        std::string teil = verweis.substr(anfang, ende - anfang);
        if (teil == "..") {
            // ".." after a name may climb out of a linked directory: never allowed.
            if (!vorne || tiefe == 0) return false;
            --tiefe;
        } else if (!teil.empty() && teil != ".") {
            vorne = false;
        }
        anfang = ende + 1;
    }
    return true;
}

int Entpacke(const std::string& archiv, const std::string& ziel, const EntpackMeldung& meldung) {
    if (meldung) meldung(TextMit(txt::EntpackArchiv, archiv));
    int code = 0;
    zip_t* za = zip_open(archiv.c_str(), ZIP_RDONLY, &code);
    if (!za) {
        if (meldung) meldung(TextMit(txt::EntpackBeschaedigt, zipFehlerText(code)));
        return code == ZIP_ER_NOENT || code == ZIP_ER_OPEN ? entpackrc::NichtGefunden
                                                           : entpackrc::Archivfehler;
    }
    int rc = entpacke(za, ziel, meldung);
    // Closes the archive without writing anything back.
    zip_discard(za);
    return rc;
}

int EntpackeDaten(const void* daten, std::size_t laenge, const std::string& ziel,
                  const EntpackMeldung& meldung) {
    zip_error_t fehler;
    zip_error_init(&fehler);
    // The 0 leaves the buffer with the caller; libzip does not free it.
    zip_source_t* quelle = zip_source_buffer_create(daten, laenge, 0, &fehler);
    zip_t* za = quelle ? zip_open_from_source(quelle, ZIP_RDONLY, &fehler) : nullptr;
    if (!za) {
        if (meldung) meldung(TextMit(txt::EntpackBeschaedigt, zip_error_strerror(&fehler)));
        // The archive takes over the source only when opening succeeds; after a failure it must be
        // freed here.
        if (quelle) zip_source_free(quelle);
        zip_error_fini(&fehler);
        return entpackrc::Archivfehler;
    }
    zip_error_fini(&fehler);
    int rc = entpacke(za, ziel, meldung);
    zip_discard(za);
    return rc;
}

} // namespace klav
