// The preloaded LaTeX format of the chain, with the real TeX Live: the same pages as the
// plain chain, made again when kv_musix.sty changed or the format is damaged, and the plain
// chain when there is no format directory to write.
#include "common/prozess.h"
#include "tex_korpus.h"
#include "typeset/programme.h"
#include "typeset/texformat.h"
#include "typeset/texkette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace klav::test {
namespace {

namespace fs = std::filesystem;

std::string Lies(const std::string& pfad) {
    const std::vector<uint8_t> d = LiesDatei(pfad);
    return std::string(d.begin(), d.end());
}

class TexFormat : public Umgebung {
  protected:
    void SetUp() override {
        Umgebung::SetUp();
        v = VERZEICHNISSE::Standard();
        m = MUSICTEX::Standard(v.texFilesDir());
        fs::create_directories(v.texFilesDir());
    }
    // Writes the piece's TeX file and typesets it; the PDF's path.
    std::string setze(const std::function<void(TexStueck&)>& baue, const std::string& name) {
        TexStueck t(ui);
        baue(t);
        AUSGABE a = t.ganzesStueck(ui);
        a.fileName = v.texFilesDir() + "/" + name;
        EXPECT_EQ(ErzeugeTeX(&a), 1);
        const TexKettenErgebnis e = SetzeTexDatei(a.fileName, "", v, m);
        EXPECT_TRUE(e.erfolg) << e.fehler << e.texZeilen;
        return a.fileName + ".pdf";
    }
    // Whether the last LaTeX run of name loaded the format.
    bool mitFormat(const std::string& name) {
        const std::string log = Lies(v.texFilesDir() + "/" + name + ".log");
        return log.substr(0, log.find('\n')).find(std::string("format=") + FormatName) !=
               std::string::npos;
    }
    // The pages at 100 dpi, as pdftoppm renders them.
    std::vector<std::string> seiten(const std::string& pdf) {
        const std::string dir = pfad("seiten-" + std::to_string(++gerendert));
        fs::create_directories(dir);
        ProzessAuftrag a;
        a.programm = "pdftoppm";
        a.argumente = {"-r", "100", pdf, dir + "/s"};
        EXPECT_TRUE(FuehreAus(a).Erfolg()) << pdf;
        std::vector<std::string> namen;
        for (const auto& e : fs::directory_iterator(dir))
            namen.push_back(e.path().string());
        std::sort(namen.begin(), namen.end());
        std::vector<std::string> bilder;
        for (const std::string& n : namen)
            bilder.push_back(Lies(n));
        return bilder;
    }
    // The one format of the directory.
    LatexFormat format() {
        const std::string dir = FormatVerzeichnis(v);
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".fmt") {
                std::string stempel = e.path().string();
                stempel.replace(stempel.size() - 4, 4, ".stempel");
                return {e.path().string(), stempel};
            }
        ADD_FAILURE() << "no format in " << dir;
        return {};
    }

    VERZEICHNISSE v;
    MUSICTEX m;
    int gerendert = 0;
};

struct Stueck {
    const char* name;
    std::function<void(TexStueck&)> baue;
};

void PrintTo(const Stueck& s, std::ostream* os) {
    *os << s.name;
}

class TexFormatKorpus : public TexFormat, public ::testing::WithParamInterface<Stueck> {};

TEST_P(TexFormatKorpus, SeitenGleichMitUndOhneFormat) {
    const std::string pdf = setze(GetParam().baue, GetParam().name);
    ASSERT_TRUE(mitFormat(GetParam().name));
    const std::vector<std::string> mit = seiten(pdf);
    // A format directory that cannot be made: the plain chain.
    fs::remove_all(FormatVerzeichnis(v));
    std::ofstream(FormatVerzeichnis(v)) << "keine Verzeichnis\n";
    setze(GetParam().baue, GetParam().name);
    EXPECT_FALSE(mitFormat(GetParam().name));
    const std::vector<std::string> ohne = seiten(pdf);
    ASSERT_FALSE(mit.empty());
    EXPECT_EQ(mit.size(), ohne.size());
    EXPECT_TRUE(mit == ohne) << "the pages differ";
}

INSTANTIATE_TEST_SUITE_P(Korpus, TexFormatKorpus,
                         ::testing::Values(Stueck{"Klavier", KorpusKlavier},
                                           Stueck{"Strophenlied", KorpusStrophenlied},
                                           Stueck{"Chorsatz", KorpusChorsatz},
                                           Stueck{"Ornamente", KorpusOrnamente}));

TEST_F(TexFormat, GeaendertesPaketMachtEsNeu) {
    // The package from the TeX directory, which comes first on TEXINPUTS.
    const std::string sty = v.texFilesDir() + "/kv_musix.sty";
    fs::copy_file(v.programDir() + "/kv_musix.sty", sty);
    setze(KorpusKlavier, "klavier");
    const LatexFormat f = format();
    const std::string vorher = Lies(f.stempel);
    EXPECT_NE(vorher.find(" " + sty + "\n"), std::string::npos) << vorher;
    EXPECT_TRUE(FormatAktuell(f, TexProgrammUmgebung(v)));

    std::ofstream(sty, std::ios::app) << "\\def\\kvNeu{}\n";
    EXPECT_FALSE(FormatAktuell(f, TexProgrammUmgebung(v)));
    setze(KorpusKlavier, "klavier");
    EXPECT_TRUE(mitFormat("klavier"));
    EXPECT_NE(Lies(f.stempel), vorher);
    EXPECT_TRUE(FormatAktuell(f, TexProgrammUmgebung(v)));
}

TEST_F(TexFormat, AbgeschnittenesFormatWirdNeuGemacht) {
    const std::vector<std::string> vorher = seiten(setze(KorpusKlavier, "klavier"));
    const LatexFormat f = format();
    const auto groesse = fs::file_size(f.datei);
    fs::resize_file(f.datei, groesse / 2);
    EXPECT_FALSE(FormatAktuell(f, TexProgrammUmgebung(v)));
    const std::vector<std::string> nachher = seiten(setze(KorpusKlavier, "klavier"));
    EXPECT_TRUE(mitFormat("klavier"));
    // Made again whole; a format is compressed and holds the time of its making, so its
    // size may differ by a few bytes.
    EXPECT_TRUE(FormatAktuell(f, TexProgrammUmgebung(v)));
    EXPECT_GT(fs::file_size(f.datei), groesse - groesse / 100);
    EXPECT_TRUE(vorher == nachher);
}

TEST_F(TexFormat, BeschaedigtesFormatFaelltAufDieKetteZurueck) {
    const std::vector<std::string> vorher = seiten(setze(KorpusKlavier, "klavier"));
    const LatexFormat f = format();
    // Damaged in place, with size and time as they were: the stamp cannot see it.
    struct stat st {};
    ASSERT_EQ(::stat(f.datei.c_str(), &st), 0);
    {
        std::fstream d(f.datei, std::ios::in | std::ios::out | std::ios::binary);
        d.seekp(0);
        const std::string muell(4096, 'x');
        d.write(muell.data(), static_cast<std::streamsize>(muell.size()));
    }
    const timespec zeiten[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, f.datei.c_str(), zeiten, 0), 0);
    ASSERT_TRUE(FormatAktuell(f, TexProgrammUmgebung(v)));

    EXPECT_TRUE(seiten(setze(KorpusKlavier, "klavier")) == vorher);
    EXPECT_FALSE(mitFormat("klavier"));
    EXPECT_FALSE(fs::exists(f.datei));
    // The next run makes it again.
    EXPECT_TRUE(seiten(setze(KorpusKlavier, "klavier")) == vorher);
    EXPECT_TRUE(mitFormat("klavier"));
    EXPECT_TRUE(FormatAktuell(f, TexProgrammUmgebung(v)));
}

TEST(TexFormatPraeambel, NurWasDasFormatTragenKann) {
    const std::string kopf = "\\documentclass[a4paper]{article}\n\n\\usepackage{kv_musix}\n";
    const std::string rumpf = "\\begin{document}\nx\n\\end{document}\n";
    struct Fall {
        std::string tex;
        bool traegt;
    };
    const Fall faelle[] = {
        {kopf + rumpf, true},
        {kopf + "\\pagestyle{plain}\n" + rumpf, true},
        {"\\documentclass{article}\n" + rumpf, false}, // no kv_musix
        {"\\relax" + kopf + rumpf, false},             // not the class first
        {kopf + "\\begin{filecontents}{x}\n\\end{filecontents}\n" + rumpf, false},
        {kopf + "^^5cbegin{x}\n" + rumpf, false},
        {kopf + "\\typeout{\\jobname}\n" + rumpf, false},
        {kopf, false},                                          // no document
        {kopf + std::string(70000, '%') + "\n" + rumpf, false}, // beyond the limit
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(FormatPraeambel(f.tex).empty(), !f.traegt) << f.tex.substr(0, 200);
    EXPECT_EQ(FormatPraeambel(kopf + rumpf), kopf);
}

} // namespace
} // namespace klav::test
