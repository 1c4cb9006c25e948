/*
 * Serves bytes from memory or from a file, cutting each request to rest_ first: with 3 bytes left,
 * a request for 8 yields 3.
 */
#include "score/quelle.h"

#include <cstring>
#include <sys/stat.h>

namespace klav {

std::size_t SpeicherQuelle::Lies(void* ziel, std::size_t n) {
    if (n > rest_) n = rest_;
    if (n) std::memcpy(ziel, p_, n);
    p_ += n;
    rest_ -= n;
    return n;
}

DateiQuelle::DateiQuelle(const char* pfad) {
    f_ = std::fopen(pfad, "rb");
    if (!f_) return;
    struct stat st {};
    // Rest() relies on st_size, which is a byte count for regular files; directories and pipes are
    // turned away.
    if (::fstat(fileno(f_), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(f_);
        f_ = nullptr;
        return;
    }
    rest_ = static_cast<std::size_t>(st.st_size);
    // setvbuf has to come before the first read on the stream.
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
