#include "musicxml/nebenher.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace klav {

void JedesNebenher(std::size_t anzahl, const std::function<void(std::size_t)>& arbeit) {
    std::atomic<std::size_t> naechster{0};
    const auto arbeite = [&] {
        for (std::size_t k; (k = naechster++) < anzahl;)
            arbeit(k);
    };
    const std::size_t n =
        std::min<std::size_t>(anzahl, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> helfer;
    for (std::size_t i = 1; i < n; ++i)
        helfer.emplace_back(arbeite);
    arbeite();
    for (std::thread& h : helfer)
        h.join();
}

} // namespace klav
