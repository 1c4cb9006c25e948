// Work spread over the cores: every call made once, and a failing call ends the whole
// with its exception after every helper has stopped.
#include "musicxml/nebenher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace klav {
namespace {

TEST(Nebenher, JedeArbeitEinmal) {
    std::vector<std::atomic<int>> gemacht(1000);
    for (std::size_t umfang : {std::size_t{0}, SIZE_MAX})
        JedesNebenher(gemacht.size(), umfang, [&](std::size_t k) { ++gemacht[k]; });
    for (const std::atomic<int>& g : gemacht)
        EXPECT_EQ(g.load(), 2);
}

TEST(Nebenher, FehlerKommtNachDemEndeAllerHelferZurueck) {
    // The first call runs on the calling thread, a later one most likely on a helper.
    for (std::size_t falsch : {std::size_t{0}, std::size_t{500}}) {
        std::atomic<int> laufend{0};
        EXPECT_THROW(JedesNebenher(1000, SIZE_MAX,
                                   [&](std::size_t k) {
                                       ++laufend;
                                       if (k == falsch) {
                                           --laufend;
                                           throw std::runtime_error("kaputt");
                                       }
                                       --laufend;
                                   }),
                     std::runtime_error);
        // Nothing runs any more once the failure has come back.
        EXPECT_EQ(laufend.load(), 0);
    }
}

} // namespace
} // namespace klav
