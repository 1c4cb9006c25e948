/*
 * Two byte sources, one over memory and one over a file, cap each read at a running count of the
 * bytes left, so a caller can loop on that count.
 */
#include "score/quelle.h"

#include <cstring>
#include <unistd.h>

namespace klav {

std::size_t SpeicherQuelle::Lies(void* ziel, std::size_t n) {
    if (n > rest_) n = rest_;
    if (n) std::memcpy(ziel, p_, n);
    p_ += n;
    rest_ -= n;
    return n;
}

DateiQuelle::DateiQuelle(const char* pfad) {
    EingabeDatei datei(pfad);
    oeffnung_ = datei.oeffnung();
    if (!datei.offen()) return;
    rest_ = static_cast<std::size_t>(datei.groesse());
    // From here the descriptor belongs to this object: fclose releases it later, and if fdopen
    // fails it must be closed by hand.
    const int fd = datei.Uebergib();
    f_ = ::fdopen(fd, "rb");
    if (!f_) {
        ::close(fd);
        oeffnung_ = Oeffnung::Unlesbar;
        return;
    }
    std::setvbuf(f_, nullptr, _IOFBF, 1 << 16);
}

DateiQuelle::~DateiQuelle() {
    if (f_) std::fclose(f_);
}

std::size_t DateiQuelle::Lies(void* ziel, std::size_t n) {
    if (!f_) return 0;
    if (n > rest_) n = rest_;
    std::size_t gelesen = n ? std::fread(ziel, 1, n, f_) : 0;
    // A file that shrinks while it is read ends here.
    rest_ = gelesen < n ? 0 : rest_ - gelesen;
    return gelesen;
}

} // namespace klav
