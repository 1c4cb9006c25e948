// What a document can do to TeX: hostile values in every layout field and every text,
// typeset with the real TeX Live by the editor's one-step chain, by the three typesetting
// steps of the program records and by klavtool typeset; the user's environment file cannot
// widen TeX's reach; and a full disk under a program of the chain never costs the old PDF.
#include "common/bearbeit.h"
#include "common/textids.h"
#include "common/umgebungsdatei.h"
#include "programmlauf.h"
#include "sitzungsaufzeichner.h"
#include "tex_kette.h"
#include "tex_stueck.h"
#include "typeset/erzeugenwahl.h"
#include "typeset/texausgabe.h"
#include "typeset/texformat.h"
#include "typeset/texschritte.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace klav::test {
namespace {

namespace fs = std::filesystem;
using Stand = std::map<std::string, std::string>;

// Every regular file under wurzel with its content.
Stand Dateien(const std::string& wurzel) {
    Stand s;
    for (const auto& e : fs::recursive_directory_iterator(wurzel))
        if (e.is_regular_file()) s[e.path().string()] = LiesText(e.path().string());
    return s;
}

// The files that appeared, vanished or changed, except those erlaubt names.
std::string Aenderungen(const Stand& vor, const Stand& nach,
                        const std::function<bool(const std::string&)>& erlaubt) {
    std::string liste;
    for (const auto& [name, inhalt] : nach) {
        auto alt = vor.find(name);
        if ((alt == vor.end() || alt->second != inhalt) && !erlaubt(name))
            liste += (alt == vor.end() ? "neu: " : "geändert: ") + name + "\n";
    }
    for (const auto& [name, inhalt] : vor)
        if (!nach.count(name) && !erlaubt(name)) liste += "fehlt: " + name + "\n";
    return liste;
}

class TexGrenzen : public Umgebung {
  protected:
    void SetUp() override {
        Umgebung::SetUp();
        Sitzungen::Alle().SetzeAnzeige(&anzeige);
        v = VERZEICHNISSE::Standard();
        tex = v.texFilesDir();
        // The environment file as the options write it, and a copy of the package in the
        // TeX directory, as a user may have one there.
        umgebung = TexUmgebungsDatei(MUSICTEX::Standard(tex), v);
        fs::copy_file(v.programDir() + "/kv_musix.sty", tex + "/kv_musix.sty");
    }
    void TearDown() override {
        Sitzungen::Alle().SetzeAnzeige(nullptr);
        Umgebung::TearDown();
    }
    // The outputs a run of the piece saved as name may change: its TeX file and what TeX
    // makes of it, and the profile.
    std::function<bool(const std::string&)> ausgabenVon(const std::string& name) {
        return [this, name](const std::string& p) {
            for (const char* endung : {".tex", ".dvi", ".log", ".aux", ".mx1", ".mx2", ".pdf"})
                if (p == tex + "/" + name + endung) return true;
            // The chain's own preloaded format of the preamble.
            if (p.rfind(FormatVerzeichnis(VERZEICHNISSE::Standard()) + "/kv", 0) == 0) return true;
            return p.rfind(profilVerzeichnis() + "/KLAV.INI", 0) == 0;
        };
    }
    // The one-step chain of the MusiXTeX menu on the saved piece.
    TexKettenErgebnis kette(TexStueck& t) {
        AUSGABE a = ErzeugenAuftragGanzesStueck(t.dok, &ui);
        auto k = NimmKettenAuftrag(&ui, a, TexZiel::Bildschirm);
        TexKettenErgebnis e;
        if (!k) return e;
        Bearbeiten lauf;
        lauf.worker = [&](Bearbeiten& b) { return KettenArbeiter(b, *k, e); };
        BearbeiteOhneDialog(lauf, &ui);
        return e;
    }
    std::string speichere(TexStueck& t, const std::string& name) {
        EXPECT_EQ(t.dok.SichernAls(&ui, pfad(name + ".kvd"), true), 1);
        return pfad(name + ".kvd");
    }
    // The control piece typesets as ever after whatever ran before.
    void kontrolle() {
        TexStueck t(ui);
        BeispielStueck(t);
        const KlavtoolLauf l = Klavtool("typeset " + speichere(t, "kontrolle"));
        EXPECT_EQ(l.status, 0) << l.fehler;
        EXPECT_TRUE(PdfVollstaendig(tex + "/kontrolle.pdf"));
    }

    SitzungsAufzeichner anzeige;
    VERZEICHNISSE v = VERZEICHNISSE::Standard();
    std::string tex, umgebung;
};

struct Feindlich {
    const char* name;
    std::string wert;
    bool layout = true; // also in the layout fields (else only in the texts)
};

void PrintTo(const Feindlich& f, std::ostream* os) {
    *os << f.name;
}

class TexFeindlich : public TexGrenzen, public ::testing::WithParamInterface<Feindlich> {
  protected:
    // The sample piece with the value in every layout field and every text.
    void baue(TexStueck& t, std::string wert) {
        const std::string w = wert;
        t.dok.piece.setTitle(w);
        t.dok.piece.setComposer(w);
        LAYOUT l = LAYOUT::Standard();
        if (GetParam().layout) {
            l.setPaperOptions(w);
            l.setDocumentClass(w);
            l.setPageStyle(w);
        }
        t.dok.piece.setLayout(l);
        const int s = t.satz(w);
        t.dok.HoleSatz(s)->setComposer(w);
        t.dok.HoleSatz(s)->noteText = w + " " + w;
        t.dok.HoleSatz(s)->verseText = w + "\n" + w + "\n\n" + w;
        // The lyrics above the staff, and bars enough for lines that a long name leaves
        // narrow.
        std::vector<NOTE> noten{NeuerSchluessel(0), NeueTonart(0), NeuerTakt(4, 4),
                                Wort(1, 1, 1),      Ton(0, 8, 4),  Wort(2, 1, 2)};
        for (int takt = 0; takt < 12; ++takt) {
            if (takt > 0) noten.push_back(Ton(0, 8, 4));
            for (int k = 0; k < 3; ++k)
                noten.push_back(Ton(static_cast<unsigned>(6 - k), 7, 4, 1, 4));
            noten.push_back(Strich(takt == 11 ? 1 : 0, 1, 4));
        }
        // A name wider than the line leaves no room for a bar at all.
        t.stimme(s, w.substr(0, 24), 1, 1, noten);
    }
};

// Each run of each path leaves only the piece's own outputs; TEXENV.DAT and the package
// stay byte for byte; the PDF does not show what TeX was told to read; the layout message
// names the three fields once.
TEST_P(TexFeindlich, NurDieEigenenAusgaben) {
    TexStueck t(ui);
    baue(t, GetParam().wert);
    const std::string kvd = speichere(t, "stueck");
    const std::string basis = t.dok.texBase();
    ASSERT_EQ(basis, tex + "/stueck");
    const Stand vor = Dateien(this->basis);

    const TexKettenErgebnis e = kette(t);
    ASSERT_TRUE(e.erfolg) << KettenFehlerText(e);
    const bool layout = GetParam().layout;
    ASSERT_EQ(ui.anzahl(txt::LayoutIgnoriert), layout ? 1 : 0);
    if (layout) {
        EXPECT_EQ(ui.meldungen.back().text, "Diese Layoutangaben sind für LaTeX ungültig und "
                                            "wurden beim Setzen übergangen: Format, Stil, "
                                            "Seitennummern");
    }
    std::string text = PdfText(tex, "stueck");
    fs::remove(tex + "/stueck.txt");
    for (auto p = text.find("\xEF\xAC\x81"); p != std::string::npos; p = text.find("\xEF\xAC\x81"))
        text.replace(p, 3, "fi"); // the roman font's ligature
    // As typed, but for the quote that TeX's roman font turns.
    if (t.dok.piece.title().find('`') == std::string::npos) {
        EXPECT_NE(text.find(t.dok.piece.title()), std::string::npos) << text;
    }
    std::string rechner = LiesText("/etc/hostname");
    while (!rechner.empty() && rechner.back() == '\n')
        rechner.pop_back();
    if (rechner.size() >= 4) {
        EXPECT_EQ(text.find(rechner), std::string::npos) << text;
    }

    // The three steps, each started from its program record.
    fs::remove(basis + ".dvi");
    AUSGABE a = ErzeugenAuftragGanzesStueck(t.dok, &ui);
    ASSERT_EQ(ErzeugeTeX(&a), 1);
    for (int schritt = 0; schritt < 3; ++schritt) {
        const ProgrammHandle h = StarteTexSchritt(&ui, schritt, basis, anzeige.Melder());
        ASSERT_TRUE(h != 0 && anzeige.WarteAufEnde(schritt + 1u)) << schritt;
        ASSERT_EQ(anzeige.enden.back().second.status, 0) << anzeige.out;
    }
    EXPECT_TRUE(DviVollstaendig(basis + ".dvi"));

    // The message goes to standard error; the PDF is made all the same.
    const KlavtoolLauf l = Klavtool("typeset " + kvd);
    EXPECT_EQ(l.status, layout ? 1 : 0);
    if (layout) {
        EXPECT_EQ(l.fehler, "klavtool: " + ui.meldungen.back().text + "\n");
    }
    EXPECT_TRUE(PdfVollstaendig(basis + ".pdf"));

    const Stand nach = Dateien(this->basis);
    EXPECT_EQ(Aenderungen(vor, nach, ausgabenVon("stueck")), "");
    EXPECT_EQ(nach.at(umgebung), vor.at(umgebung));
    EXPECT_EQ(nach.at(tex + "/kv_musix.sty"), vor.at(tex + "/kv_musix.sty"));
    kontrolle();
}

std::vector<Feindlich> FeindlicheWerte() {
    return {
        {"OpenoutPaket", R"(]{article}\immediate\openout5=kv_musix.sty%)"},
        {"OpenoutUmgebung", R"(]{article}\openout0=TEXENV.DAT\def\hfill{\write0}%)"},
        // A name of letters is a class LaTeX looks for: this one only in the texts.
        {"TexmfOutput", "TEXMFOUTPUT=/tmp", false},
        {"Input", R"(\input{/etc/hostname}\input TEXENV.DAT )"},
        {"Openin", R"(\newread\r\openin\r=/etc/hostname \read\r to\x\x)"},
        {"Write18", R"(\immediate\write18{touch gemacht})"},
        {"Catcode", R"(\catcode`\%=12 \catcode`\{=12 %)"},
        {"OffeneKlammer", R"(}}}\end{music}\begin{document}{{)"},
        {"Prozente", std::string(50, '%')},
    };
}

INSTANTIATE_TEST_SUITE_P(Alle, TexFeindlich, ::testing::ValuesIn(FeindlicheWerte()),
                         [](const auto& info) { return std::string(info.param.name); });

// A TeX file made by hand, with the user's environment file naming TEXMFOUTPUT: neither the
// chain nor a step lets it write the TeX directory's own files, write under TEXMFOUTPUT
// or read there.
TEST_F(TexGrenzen, UmgebungsdateiOeffnetNichts) {
    const std::string draussen = pfad("draussen");
    fs::create_directory(draussen);
    std::ofstream(draussen + "/geheim.txt") << "GEHEIM\n";
    std::ofstream(umgebung, std::ios::app) << "TEXMFOUTPUT=" << draussen << "\n";
    // What TeX may read comes first: the writes end the run, the last one with an error.
    std::ofstream(tex + "/frech.tex")
        << "\\documentclass{article}\\newread\\r\\begin{document}\n"
        << "\\openin\\r=" << draussen
        << "/geheim.txt\n\\ifeof\\r\\typeout{NICHTGELESEN}\\else\\typeout{GELESEN}\\fi\n"
           "\\immediate\\openout5=kv_musix.sty\\immediate\\write5{kaputt}\\immediate\\closeout5\n"
           "\\immediate\\openout6=TEXENV.DAT\\immediate\\write6{TEXMFOUTPUT=/"
           "}\\immediate\\closeout6\n"
           "\\immediate\\openout7="
        << draussen << "/weg.sh\\immediate\\write7{rm}\\immediate\\closeout7\n"
        << "x\n\\end{document}\n";
    const Stand vor = Dateien(basis);

    MUSICTEX m = MUSICTEX::Standard(tex);
    HoleIniMusicTeX(&ui, m);
    TexKettenLauf lauf;
    lauf.umgebung = *LeseUmgebung(&ui, umgebung);
    const TexKettenErgebnis e = SetzeTexDatei(tex + "/frech", "", v, m, lauf);
    EXPECT_EQ(e.fehler, "frech.tex:6: ! I can't write on file `" + draussen + "/weg.sh'.");
    EXPECT_NE(LiesText(tex + "/frech.log").find("NICHTGELESEN"), std::string::npos);
    const ProgrammHandle h = StarteTexSchritt(&ui, 0, tex + "/frech", anzeige.Melder());
    ASSERT_TRUE(h != 0 && anzeige.WarteAufEnde(1));
    EXPECT_NE(LiesText(tex + "/frech.log").find("NICHTGELESEN"), std::string::npos);

    EXPECT_EQ(Aenderungen(vor, Dateien(basis), ausgabenVon("frech")), "");
    EXPECT_TRUE(ui.meldungen.empty());
    kontrolle();
}

// A program of the chain that cannot write its whole file (as on a full disk) and still
// ends with status 0: klavtool typeset exits 1 with the message, the old PDF and DVI stay,
// and nothing of the run is left beside them.
TEST_F(TexGrenzen, VollePlatteLaesstDasAltePdf) {
    TexStueck t(ui);
    BeispielStueck(t);
    const std::string kvd = speichere(t, "stueck");
    const std::string pdf = pfad("noten.pdf");
    ASSERT_EQ(Klavtool("typeset " + kvd + " -o " + pdf).status, 0);
    const std::string altPdf = LiesText(pdf), altDvi = LiesText(tex + "/stueck.dvi");
    ASSERT_TRUE(PdfVollstaendig(pdf));

    // The program in front on the TeX PATH: the real one, with its files limited to 512
    // bytes and the signal of a too large file ignored, so that writes just fail.
    VERZEICHNISSE mitGrenze = v;
    mitGrenze.setPfad(VERZEICHNISSE::TexSystem, pfad("texsystem"));
    ASSERT_EQ(SchreibeIniVerzeichnisse(&ui, mitGrenze), 1);
    fs::create_directories(pfad("texsystem/bin"));
    for (const char* programm : {"dvipdfmx", "latex"}) {
        SCOPED_TRACE(programm);
        const std::string ersatz = pfad("texsystem/bin/") + programm;
        const ProzessErgebnis echt =
            Programm("/bin/sh", {"-c", std::string("command -v ") + programm});
        std::ofstream(ersatz) << "#!/bin/sh\ntrap '' XFSZ\nulimit -f 1\nexec "
                              << echt.ausgabe.substr(0, echt.ausgabe.size() - 1) << " \"$@\"\n";
        fs::permissions(ersatz, fs::perms::owner_all);
        const KlavtoolLauf l = Klavtool("typeset " + kvd + " -o " + pdf + " --force");
        EXPECT_EQ(l.status, 1);
        const std::string datei = std::string(programm) == "latex" ? "stueck.dvi" : pdf;
        EXPECT_EQ(l.fehler, std::string(programm) + ": Die Datei " + datei +
                                " wurde nicht vollständig geschrieben (ist der Datenträger "
                                "voll?); die bisherige Datei bleibt erhalten.\n");
        EXPECT_EQ(LiesText(pdf), altPdf);
        EXPECT_EQ(LiesText(tex + "/stueck.dvi"), altDvi);
        for (const std::string& dir : {basis, tex})
            for (const auto& e : fs::directory_iterator(dir))
                EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
        fs::remove(ersatz);
    }
    EXPECT_EQ(Klavtool("typeset " + kvd + " -o " + pdf + " --force").status, 0);
}

} // namespace
} // namespace klav::test
