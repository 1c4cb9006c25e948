#include "common/bytes.h"
#include "common/utf8.h"
#include "score/stimme.h"

#include <gtest/gtest.h>

namespace klav {

TEST(Utf8, TexteWerdenAnZeichengrenzenGekuerzt) {
    // 127 bytes at most: a name of 126 ASCII bytes and one "ß" (2 bytes) fits,
    // one more "ß" would be cut in half and is dropped whole.
    STIMME st;
    std::string name(126, 'a');
    st.setName(name + "\xc3\x9f");
    EXPECT_EQ(st.name(), name);
    std::string kurz(125, 'a');
    st.setName(kurz + "\xc3\x9f\xc3\x9f");
    EXPECT_EQ(st.name(), kurz + "\xc3\x9f");
    EXPECT_EQ(st.daten()[127], 0);
    EXPECT_TRUE(IstUtf8(st.name()));
}

TEST(Utf8, AlteTexteAlsCodepage850) {
    EXPECT_EQ(AlsUtf8("Ba\xe1"), "Ba\xc3\x9f"); // 0xE1 = ß
    EXPECT_EQ(AlsUtf8("\x81\x94\x84"), "üöä");
    EXPECT_EQ(AlsUtf8("Stützpedal"), "Stützpedal"); // valid UTF-8 stays
    EXPECT_FALSE(IstUtf8("\xc3"));
    EXPECT_FALSE(IstUtf8("\xed\xa0\x80")); // a surrogate
    EXPECT_FALSE(IstUtf8("\xc0\xaf"));     // an overlong form
}

} // namespace klav
