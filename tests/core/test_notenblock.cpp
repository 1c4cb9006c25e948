/*
 * Checks how a list of notes becomes a byte image, how that image is read back, and how both
 * travel through a clipboard store. The first two tests work on raw bytes; the last runs the
 * write, query and read calls against an in-memory store whose verweigert flag makes it refuse
 * records. Results are compared with the same three sample notes, so a field lost on the way shows
 * as an inequality.
 */
#include "editors/notenblock.h"

#include "common/bytes.h"

#include "testumgebung.h"

#include <gtest/gtest.h>

namespace klav {

namespace {

using Ablage = test::SpeicherAblage;

std::vector<NOTE> Beispiel() {
    return {NeueNote(ArtC, 0, 7, 4), NeuePause(8, 1, 4), NeuerTakt(3, 4)};
}

} // namespace

TEST(NotenBlock, BildHatAnzahlAdresseUndEintraege) {
    auto noten = Beispiel();
    auto bild = SchreibeNotenBlockBild(noten.data(), noten.size());
    // The image is a four-byte count, a four-byte address and seven bytes per entry: 8 + 3 * 7 =
    // 29.
    ASSERT_EQ(bild.size(), 8u + 3 * 7);
    EXPECT_EQ(leseU32(bild.data()), 3u);
    // The address field holds the low 32 bits of where the first entry lies.
    EXPECT_EQ(leseU32(bild.data() + 4),
              static_cast<uint32_t>(reinterpret_cast<std::uintptr_t>(bild.data() + 8)));
    for (std::size_t i = 0; i < noten.size(); ++i)
        EXPECT_EQ(NOTE::ausBytes(bild.data() + 8 + 7 * i), noten[i]);
}

TEST(NotenBlock, LeserNimmtNurWasDieDatenHalten) {
    auto noten = Beispiel();
    auto bild = SchreibeNotenBlockBild(noten.data(), noten.size());
    struct Fall {
        std::size_t laenge;
        std::size_t eintraege;
    };
    // Whole entries are (length - 8) / 7 rounded down: 14 gives 0, 15 gives 1, 28 gives 2. Under
    // eight bytes the header itself is incomplete.
    for (Fall f :
         {Fall{0, 0}, Fall{7, 0}, Fall{8, 0}, Fall{14, 0}, Fall{15, 1}, Fall{28, 2}, Fall{29, 3}}) {
        NOTENBLOCK b = LeseNotenBlockBild(bild.data(), f.laenge);
        ASSERT_EQ(b.entries.size(), f.eintraege) << f.laenge;
        for (std::size_t i = 0; i < f.eintraege; ++i)
            EXPECT_EQ(b.entries[i], noten[i]);
    }
    // A count far beyond the data, and more data than the count.
    schreibeU32(bild.data(), 0xFFFFFFFFu);
    EXPECT_EQ(LeseNotenBlockBild(bild.data(), bild.size()).entries.size(), 3u);
    // The smaller of stored count and available entries wins: 3 above, 1 here.
    schreibeU32(bild.data(), 1);
    EXPECT_EQ(LeseNotenBlockBild(bild.data(), bild.size()).entries.size(), 1u);
    EXPECT_TRUE(LeseNotenBlockBild(nullptr, 100).entries.empty());
}

TEST(NotenBlock, UeberDieZwischenablage) {
    Ablage ablage;
    EXPECT_FALSE(HatNotenBlock(&ablage));
    EXPECT_TRUE(LeseNotenBlock(&ablage).empty());
    auto noten = Beispiel();
    ASSERT_TRUE(SchreibeNotenBlock(&ablage, noten.data(), noten.size()));
    EXPECT_TRUE(HatNotenBlock(&ablage));
    EXPECT_EQ(LeseNotenBlock(&ablage), noten);

    // A refused record leaves the old one.
    ablage.verweigert = true;
    // One entry is offered against three stored, so a partial replacement would change the length.
    EXPECT_FALSE(SchreibeNotenBlock(&ablage, noten.data(), 1));
    EXPECT_EQ(LeseNotenBlock(&ablage), noten);

    // A block of no entries pastes nothing.
    ablage.verweigert = false;
    ASSERT_TRUE(SchreibeNotenBlock(&ablage, noten.data(), 0));
    EXPECT_TRUE(HatNotenBlock(&ablage));
    EXPECT_TRUE(LeseNotenBlock(&ablage).empty());

    EXPECT_FALSE(SchreibeNotenBlock(nullptr, noten.data(), 1));
    EXPECT_FALSE(HatNotenBlock(nullptr));
}

} // namespace klav
