// LAYOUT and SYSTEME are file formats: every field at its offset, little-endian,
// and the default images byte for byte.
#include "score/satzeinstellungen.h"

#include <gtest/gtest.h>

namespace klav {
namespace {

// Reads breite bytes from offset o, the highest first, so that each shift makes room for the next
// lower one. Bytes 04 03 02 01 at offset 74 give 0x01020304. The counter is signed because the
// loop ends at -1, and breite may be at most 4.
template <std::size_t N> uint32_t Wort(const ByteBild<N>& b, std::size_t o, int breite) {
    uint32_t w = 0;
    for (int k = breite - 1; k >= 0; --k)
        w = (w << 8) | b.daten()[o + static_cast<std::size_t>(k)];
    return w;
}

TEST(Satzeinstellungen, LayoutFelderAnIhrenStellen) {
    LAYOUT l;
    l.setPaperOptions("a5paper");
    l.setDocumentClass("report");
    l.setPageStyle("headings");
    l.setFontSizeIndex(1);
    l.setBarNumberInterval(0x01020304);
    l.setStaffTopMarginOn(1);
    // A negative value shows the sign in both directions: 0xFFFFFFFB in the image, -5 again from
    // the getter.
    l.setStaffTopMargin(-5);
    l.setInterInstrumentOn(2);
    // Needs more than 16 bits, so a field narrower than its four bytes would lose the top one.
    l.setInterInstrument(0x10012);
    l.setNewPagePerMovement(3);
    l.setPrintTempo(4);
    for (int m = 0; m < LAYOUT::MassAnzahl; ++m)
        l.setDimension(m, 100 + m);
    // Nine bits, so the flags spill into the second byte: FF at 130, 01 at 131.
    l.setDimensionFlags(0x1FF);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(l.daten()), 7), "a5paper");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(l.daten() + 50), 6), "report");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(l.daten() + 59), 8), "headings");
    EXPECT_EQ(Wort(l, 73, 1), 1u);
    EXPECT_EQ(Wort(l, 74, 4), 0x01020304u);
    EXPECT_EQ(Wort(l, 78, 1), 1u);
    EXPECT_EQ(Wort(l, 79, 4), 0xFFFFFFFBu);
    EXPECT_EQ(Wort(l, 83, 1), 2u);
    EXPECT_EQ(Wort(l, 84, 4), 0x10012u);
    EXPECT_EQ(Wort(l, 88, 1), 3u);
    EXPECT_EQ(Wort(l, 89, 1), 4u);
    for (int m = 0; m < LAYOUT::MassAnzahl; ++m)
        EXPECT_EQ(Wort(l, 90 + 4 * static_cast<std::size_t>(m), 4),
                  100u + static_cast<unsigned>(m));
    // The nine dimensions fill 90 to 125. No setter called here touches the four bytes after them,
    // so they stay zero.
    EXPECT_EQ(Wort(l, 126, 4), 0u);
    EXPECT_EQ(Wort(l, 130, 2), 0x1FFu);
    EXPECT_EQ(l.staffTopMargin(), -5);
    EXPECT_EQ(l.dimension(LAYOUT::FootSkip), 108);
}

TEST(Satzeinstellungen, LayoutStandard) {
    LAYOUT l = LAYOUT::Standard();
    EXPECT_EQ(l.paperOptions(), "a4paper");
    EXPECT_EQ(l.documentClass(), "article");
    EXPECT_EQ(l.pageStyle(), "plain");
    EXPECT_EQ(l.fontSizeIndex(), 2);
    EXPECT_EQ(l.barNumberInterval(), 5);
    // Starts behind the four bytes of the bar number interval at 74; everything from there on is
    // zero by default.
    for (std::size_t o = 74 + 4; o < LAYOUT::Groesse; ++o)
        EXPECT_EQ(l.daten()[o], 0) << o;
}

TEST(Satzeinstellungen, SystemeFelderUndStandard) {
    SYSTEME s = SYSTEME::Standard();
    const uint8_t erwartet[20] = {1, 0, 0, 0, 15,  0,   1,   20,  1,   1,
                                  1, 1, 1, 1, 100, 100, 100, 100, 100, 100};
    for (std::size_t o = 0; o < SYSTEME::Groesse; ++o)
        EXPECT_EQ(s.daten()[o], o < 20 ? erwartet[o] : 0) << o;
    s.setIndent(299);
    s.setStaffCount(5, 4);
    s.setSizePercent(2, 80);
    // 299 is 0x012B, stored as 2B 01, which a single byte could not hold.
    EXPECT_EQ(Wort(s, 4, 2), 299u);
    // The staff counts start at offset 8, so index 5 is byte 13; the percentages start at 14, so
    // index 2 is byte 16.
    EXPECT_EQ(s.daten()[13], 4);
    EXPECT_EQ(s.daten()[16], 80);
    EXPECT_EQ(s.sizePercent(2), 80);
}

} // namespace
} // namespace klav
