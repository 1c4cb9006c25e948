/*
 * Asks the C library's malloc for a 64 MB mapping threshold and a 256 MB trim threshold.
 */
#include "common/speicher.h"

#include <malloc.h>

namespace klav {

void RichteSpeicherEin() {
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
}

} // namespace klav
