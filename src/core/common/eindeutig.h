// Whether a list of ids holds each id once: the compile-time check of the id tables.
#pragma once

#include <cstddef>

namespace klav {

template <std::size_t N> constexpr bool JedeIdEinmal(const int (&ids)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t j = i + 1; j < N; ++j)
            if (ids[i] == ids[j]) return false;
    return true;
}

} // namespace klav
