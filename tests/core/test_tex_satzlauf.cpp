// Generated files through the real TeX Live chain: latex, musixflx, latex, dvipdfmx,
// without a TeX error, with the expected number of pages.
#include "tex_kette.h"
#include "tex_korpus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace klav::test {
namespace {

// Writes each sample piece to a .tex file, typesets it with the real TeX programs and compares the
// page count. A row names the function that builds the piece, and its name also serves as file
// name and test name.
struct Korpus {
    const char* name;
    std::function<void(TexStueck&)> baue;
    int seiten;
    // Writes the parts instead of the score; KorpusInstrumente then fills six pages instead of
    // one.
    bool einzelstimmen = false;
};

void PrintTo(const Korpus& k, std::ostream* os) {
    *os << k.name;
}

class TexSatzlauf : public Umgebung, public ::testing::WithParamInterface<Korpus> {};

TEST_P(TexSatzlauf, SetztOhneFehler) {
    const Korpus& k = GetParam();
    TexStueck t(ui);
    k.baue(t);
    AUSGABE a = t.ganzesStueck(ui, k.einzelstimmen ? 0 : 1);
    // SetzePdf looks for the same name below basis, so both must be built from k.name.
    a.fileName = pfad(k.name);
    if (k.einzelstimmen)
        EinzelstimmenErzeugen(&a);
    else
        ASSERT_EQ(ErzeugeTeX(&a), 1);
    // A message to the user would mean that writing the file met a problem, even if a file exists.
    EXPECT_TRUE(ui.meldungen.empty());
    EXPECT_EQ(SetzePdf(basis, k.name), k.seiten);
    // For looking at the output: KLAV_SATZ_AUFHEBEN=/some/dir keeps the files.
    if (const char* ziel = std::getenv("KLAV_SATZ_AUFHEBEN"))
        std::filesystem::copy(basis, ziel,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
}

INSTANTIATE_TEST_SUITE_P(
    Korpus, TexSatzlauf,
    ::testing::Values(Korpus{"beispiel", BeispielStueck, 1},
                      Korpus{"ornamente", KorpusOrnamente, 1}, Korpus{"dynamik", KorpusDynamik, 1},
                      Korpus{"boegen", KorpusBoegenBalken, 1},
                      Korpus{"triolen", KorpusTriolenText, 1}, Korpus{"wechsel", KorpusWechsel, 1},
                      Korpus{"instrumente", KorpusInstrumente, 1},
                      Korpus{"stimmen", KorpusInstrumente, 6, true}, Korpus{"lied", KorpusLied, 2}),
    [](const ::testing::TestParamInfo<Korpus>& i) { return std::string(i.param.name); });

} // namespace
} // namespace klav::test
