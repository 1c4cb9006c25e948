// klavtool render: the graphical editor's client area of a real document as a PNG.
#include "programmlauf.h"
#include "testumgebung.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace klav {
namespace {

const std::string Beispiel = std::string(KLAV_QUELLEN_DIR) + "/docs/graphikeditor.KVD";

// Width and height from the PNG header; 0, 0 when the file is no PNG.
std::pair<long, long> pngGroesse(const std::string& pfad) {
    std::ifstream f(pfad, std::ios::binary);
    std::string b{std::istreambuf_iterator<char>(f), {}};
    // The signature takes 8 bytes and the length and type of the first chunk 8 more, so the width
    // stands at 16 and the height at 20, and 24 bytes are needed. The first byte is not a letter,
    // so "PNG" is looked for from byte 1.
    if (b.size() < 24 || b.compare(1, 3, "PNG") != 0) return {0, 0};
    // PNG numbers have the high byte first. The cast keeps bytes from 0x80 on positive: 640 is 00
    // 00 02 80, thus 2 * 256 + 128.
    auto be = [&](std::size_t o) {
        long v = 0;
        for (std::size_t i = 0; i < 4; ++i)
            v = (v << 8) | static_cast<unsigned char>(b[o + i]);
        return v;
    };
    return {be(16), be(20)};
}

class KlavtoolRender : public test::Umgebung {};

TEST_F(KlavtoolRender, ZeichnetDieStimmen) {
    const std::string aus = pfad("bild.png");
    test::KlavtoolLauf l = test::Klavtool("render " + Beispiel + " -o " + aus +
                                          " --rows 2 --columns 33 --size 640x300");
    ASSERT_EQ(l.status, 0) << l.fehler;
    EXPECT_EQ(pngGroesse(aus), (std::pair<long, long>{640, 300}));
    // Another part of the piece is another picture.
    const std::string spaeter = pfad("spaeter.png");
    ASSERT_EQ(test::Klavtool("render " + Beispiel + " -o " + spaeter +
                             " --rows 2 --columns 33 --size 640x300 --from 2:96 --raster 16 "
                             "--triplets --voice 1")
                  .status,
              0);
    std::ifstream a(aus, std::ios::binary), b(spaeter, std::ios::binary);
    // Both pictures have the same size, so a difference comes from the drawing. Start, raster,
    // triplets and voice change together; the test does not tell which of them made it.
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(a), {}),
              std::string(std::istreambuf_iterator<char>(b), {}));
}

TEST_F(KlavtoolRender, FalscheAufrufe) {
    struct Fall {
        std::string argumente;
        int status;
    };
    const std::string aus = " -o " + pfad("x.png");
    // The first five calls are malformed or out of range and give 2: no output file, a raster,
    // column count or start position outside what is allowed, a size without height. The last
    // three are well formed but fail on the document or the file system and give 1.
    const Fall faelle[] = {
        {"render " + Beispiel, 2},
        {"render " + Beispiel + aus + " --raster 12", 2},
        {"render " + Beispiel + aus + " --columns 2", 2},
        {"render " + Beispiel + aus + " --from 1:384", 2},
        {"render " + Beispiel + aus + " --size 100", 2},
        {"render " + Beispiel + aus + " --voice 2", 1},
        {"render " + pfad("fehlt.KVD") + aus, 1},
        {"render " + Beispiel + " -o " + pfad("kein/ordner.png"), 1},
    };
    for (const Fall& f : faelle) {
        test::KlavtoolLauf l = test::Klavtool(f.argumente);
        EXPECT_EQ(l.status, f.status) << f.argumente << "\n" << l.fehler;
    }
    // Six of the calls name this file, and none of them may create it, whatever the reason for the
    // failure.
    EXPECT_FALSE(std::filesystem::exists(pfad("x.png")));
}

} // namespace
} // namespace klav
