/*
 * Spreads numbered pieces of work over several threads that draw the next number from one shared
 * atomic counter. A slow piece therefore holds up only its own thread while the others go on
 * drawing.
 */
#include "musicxml/nebenher.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace klav {

void JedesNebenher(std::size_t anzahl, std::size_t umfang,
                   const std::function<void(std::size_t)>& arbeit) {
    constexpr std::size_t ProHelfer = std::size_t{256} << 10;
    std::atomic<std::size_t> naechster{0};
    std::mutex sperre;
    std::exception_ptr fehler;
    const auto arbeite = [&] {
        try {
            for (std::size_t k; (k = naechster++) < anzahl;)
                arbeit(k);
        } catch (...) {
            // The others take no further work; the first failure is passed on once
            // every thread has ended.
            naechster = anzahl;
            const std::lock_guard<std::mutex> halte(sperre);
            if (!fehler) fehler = std::current_exception();
        }
    };
    // The count includes the calling thread: 1 MiB on eight cores gives at most 4, so three
    // helpers. hardware_concurrency may return 0, hence the lower bound of 1.
    const std::size_t n =
        std::min({anzahl, std::size_t{std::max(1u, std::thread::hardware_concurrency())},
                  std::max(std::size_t{1}, umfang / ProHelfer)});
    std::vector<std::thread> helfer;
    // Reserved before any thread runs, since a failed allocation later would destroy joinable
    // threads and end the program.
    helfer.reserve(n);
    for (std::size_t i = 1; i < n; ++i) {
        try {
            helfer.emplace_back(arbeite);
        } catch (const std::system_error&) {
            break; // the work is done by fewer threads
        }
    }
    arbeite();
    for (std::thread& h : helfer)
        h.join();
    if (fehler) std::rethrow_exception(fehler);
}

} // namespace klav
