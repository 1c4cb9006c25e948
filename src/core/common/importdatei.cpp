/*
 * Opens a file only if it is regular and within a size limit, then reads it through a descriptor
 * the object owns. The constructor settles the outcome and stores the descriptor only after the
 * checks pass. Reads advance a shared count that caps them at the size found then. The import
 * helper joins opening, reading and reporting.
 */
#include "common/importdatei.h"

#include "common/oberflaeche.h"
#include "common/pfad.h"
#include "common/textids.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace klav {

namespace {

Oeffnung artVon(const struct stat& st, std::uint64_t grenze) {
    if (!S_ISREG(st.st_mode)) return Oeffnung::KeineDatei;
    if (static_cast<std::uint64_t>(st.st_size) > grenze) return Oeffnung::ZuGross;
    return Oeffnung::Offen;
}

// A path through a non-directory or a loop of links counts as missing, like an absent name; other
// errors, such as EACCES, count as unreadable.
Oeffnung fehlerVon(int fehler) {
    return fehler == ENOENT || fehler == ENOTDIR || fehler == ELOOP ? Oeffnung::Fehlt
                                                                    : Oeffnung::Unlesbar;
}

} // namespace

EingabeDatei::EingabeDatei(const std::string& pfad, std::uint64_t grenze) {
    // Looked at before it is opened, so a device is never opened at all; the opened
    // file is looked at again, as the name may have changed meanwhile.
    struct stat st {};
    if (::stat(pfad.c_str(), &st) != 0) {
        oeffnung_ = fehlerVon(errno);
        return;
    }
    oeffnung_ = artVon(st, grenze);
    if (oeffnung_ != Oeffnung::Offen) return;
    // O_NONBLOCK keeps the open from waiting if a FIFO has taken the name since the first check;
    // it is cleared once the file is accepted.
    const int fd = ::open(pfad.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        oeffnung_ = fehlerVon(errno);
        return;
    }
    if (::fstat(fd, &st) != 0) {
        oeffnung_ = Oeffnung::Unlesbar;
    } else {
        oeffnung_ = artVon(st, grenze);
    }
    if (oeffnung_ != Oeffnung::Offen) {
        ::close(fd);
        return;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
    groesse_ = static_cast<std::uint64_t>(st.st_size);
}

EingabeDatei::~EingabeDatei() {
    if (fd_ >= 0) ::close(fd_);
}

int EingabeDatei::Uebergib() {
    const int fd = fd_;
    // With -1 the destructor no longer closes the descriptor, and later reads return 0.
    fd_ = -1;
    return fd;
}

std::size_t EingabeDatei::Lies(void* ziel, std::size_t n) {
    if (fd_ < 0) return 0;
    // A file that grows while it is read is read up to its size when it was opened.
    if (n > groesse_ - gelesen_) n = static_cast<std::size_t>(groesse_ - gelesen_);
    std::size_t fertig = 0;
    while (fertig < n) {
        const ssize_t r = ::read(fd_, static_cast<char*>(ziel) + fertig, n - fertig);
        // A signal that interrupts the read before any byte arrived is no error, so the read is
        // repeated.
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) fehler_ = true;
        if (r <= 0) break; // a file that shrinks ends here
        fertig += static_cast<std::size_t>(r);
    }
    gelesen_ += fertig;
    return fertig;
}

bool EingabeDatei::LiesGanz(std::vector<uint8_t>& daten) {
    // Covers what is still unread: after 100 of 300 bytes, room is made for 200, then cut to what
    // arrived.
    daten.resize(static_cast<std::size_t>(groesse_ - gelesen_));
    daten.resize(Lies(daten.data(), daten.size()));
    return !fehler_;
}

void MeldeOeffnung(Oberflaeche* ui, Oeffnung oeffnung, const std::string& pfad) {
    switch (oeffnung) {
    case Oeffnung::Offen:
        return;
    case Oeffnung::Fehlt:
    case Oeffnung::Unlesbar:
        Melde(ui, txt::NichtGefunden, Symbol::Information, Knoepfe::Ok, pfad);
        return;
    case Oeffnung::KeineDatei:
        Melde(ui, txt::KeineGewoehnlicheDatei, Symbol::Fehler, Knoepfe::Ok, pfad);
        return;
    case Oeffnung::ZuGross:
        Melde(ui, txt::DateiZuGross, Symbol::Fehler, Knoepfe::Ok, pfad);
        return;
    }
}

bool LiesImportDatei(Oberflaeche* ui, const std::string& file, std::vector<uint8_t>& daten) {
    EingabeDatei datei(file);
    if (!datei.offen()) {
        MeldeOeffnung(ui, datei.oeffnung(), file);
        return false;
    }
    // After a read error daten still holds the bytes that arrived before it.
    if (!datei.LiesGanz(daten)) {
        Melde(ui, txt::LeseFehler, Symbol::Fehler, Knoepfe::Ok);
        return false;
    }
    return true;
}

std::string ImportName(const std::string& file) {
    std::string name = NameVon(file);
    Trenne_Extension(name, nullptr);
    return name;
}

} // namespace klav
