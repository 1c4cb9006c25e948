// The page view's typesetting through the real TeX Live chain: the PDF in memory, a job
// directory of its own that is removed, the TeX directory and the explicit commands'
// files untouched, the first error with its entry, and a newer snapshot cancelling a run.
#include "common/prozess.h"
#include "common/verzeichnisse.h"
#include "testumgebung.h"
#include "tex_stueck.h"
#include "typeset/notenbildsatz.h"
#include "typeset/programme.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <thread>

namespace klav {
namespace {

namespace fs = std::filesystem;
using test::Ton;
using test::Violin;

// Every file below dir with its size and time, so that a run that wrote, touched or removed
// anything there shows.
std::map<std::string, std::string> Bestand(const std::string& dir) {
    std::map<std::string, std::string> b;
    std::error_code f;
    if (!fs::exists(dir, f)) return b;
    for (const auto& e : fs::recursive_directory_iterator(dir, f)) {
        const auto zeit = e.last_write_time(f).time_since_epoch().count();
        b[e.path().string()] =
            std::to_string(e.is_regular_file(f) ? e.file_size(f) : 0) + "@" + std::to_string(zeit);
    }
    return b;
}

// The page as pdftoppm draws it in grey at 30 dpi: the same notes give the same picture,
// whatever date the PDF carries.
std::string Seitenbild(const std::string& dir, const std::vector<uint8_t>& pdf) {
    test::SchreibeDatei(dir + "/seite.pdf", pdf);
    ProzessAuftrag a;
    a.programm = "pdftoppm";
    a.argumente = {"-r", "30", "-gray", "-singlefile", "seite.pdf", "seite"};
    a.verzeichnis = dir;
    const ProzessErgebnis l = FuehreAus(a);
    EXPECT_TRUE(l.Erfolg()) << l.fehlerausgabe;
    const std::vector<uint8_t> bild = test::LiesDatei(dir + "/seite.pgm");
    EXPECT_GT(bild.size(), 1000u);
    return std::string(bild.begin(), bild.end());
}

class Notenbildsatz : public test::Umgebung {
  protected:
    void SetUp() override {
        Umgebung::SetUp();
        stueck = std::make_unique<test::TexStueck>(ui);
        stueck->dok.piece.setTitle("Lied");
        const int s = stueck->satz("Erster Satz");
        stueck->stimme(s, "Sopran", 1, 1,
                       Violin({Ton(0, 8, 4), Ton(1, 8, 4, 1, 4), Ton(2, 8, 4, 1, 4),
                               Ton(3, 8, 4, 1, 4), test::Strich(1, 1, 4)}));
        stueck->stimme(s, "Alt", 2, 1,
                       Violin({Ton(4, 7, 2), Ton(5, 7, 2, 1, 2), test::Strich(1, 1, 2)}));
        stueck->dok.SetzeTexBase(pfad("home/Klavaro/TEX/lied"));
    }
    NotenbildAuftrag auftrag() {
        auto a = NimmNotenbildAuftrag(stueck->dok);
        EXPECT_TRUE(a.has_value());
        return a ? *a : NotenbildAuftrag{};
    }
    std::unique_ptr<test::TexStueck> stueck;
};

TEST_F(Notenbildsatz, SetztDasStueckInEinVerzeichnisFuerSichUndRaeumtAuf) {
    const VERZEICHNISSE v = auftrag().v;
    fs::create_directories(v.texFilesDir());
    // Files of the explicit commands for a piece of that name; TeX finds them on its path.
    for (const char* endung : {".tex", ".mx1", ".mx2", ".aux"})
        std::ofstream(v.texFilesDir() + "/kvnotenbild" + endung) << "alt\n";
    const auto texVorher = Bestand(v.texFilesDir());

    const NotenbildErgebnis e = SetzeNotenbild(auftrag(), {});
    ASSERT_TRUE(e.erfolg) << e.fehler;
    EXPECT_FALSE(e.abgebrochen);
    EXPECT_TRUE(e.fehler.empty());
    ASSERT_GT(e.pdf.size(), 1000u);
    EXPECT_EQ(std::string(e.pdf.begin(), e.pdf.begin() + 5), "%PDF-");
    EXPECT_GT(e.ketteMs, 0.0);

    // Nothing beside the document's own TeX file and PDF, nothing in the TeX directory,
    // nothing left of the job.
    EXPECT_EQ(Bestand(v.texFilesDir()), texVorher);
    EXPECT_FALSE(fs::exists(stueck->dok.texBase() + ".tex"));
    EXPECT_FALSE(fs::exists(stueck->dok.texBase() + ".pdf"));
    EXPECT_TRUE(Bestand(NotenbildVerzeichnis(v)).empty());
    ASSERT_TRUE(fs::is_directory(NotenbildVerzeichnis(v)));
    EXPECT_TRUE(e.hinweise.empty());
    EXPECT_TRUE(ui.meldungen.empty());

    // The same notes give the same page; another note another one.
    const NotenbildErgebnis wieder = SetzeNotenbild(auftrag(), {});
    ASSERT_TRUE(wieder.erfolg) << wieder.fehler;
    std::vector<NOTE> noten = stueck->dok.HoleStimme(0, 0)->noten;
    noten[4].setKind(4); // c'' becomes g''
    stueck->dok.SetzeNoten(0, 0, noten);
    const NotenbildErgebnis anders = SetzeNotenbild(auftrag(), {});
    ASSERT_TRUE(anders.erfolg) << anders.fehler;
    EXPECT_EQ(Seitenbild(basis, wieder.pdf), Seitenbild(basis, e.pdf));
    EXPECT_NE(Seitenbild(basis, anders.pdf), Seitenbild(basis, e.pdf));
}

// The destinations of a PDF as pdfinfo lists them: name, page (0-based), x and y in
// points from the bottom left.
struct Ziel {
    int seite;
    double x, y;
};
std::map<std::string, Ziel> Ziele(const std::string& dir, const std::vector<uint8_t>& pdf) {
    test::SchreibeDatei(dir + "/ziele.pdf", pdf);
    ProzessAuftrag a;
    a.programm = "pdfinfo";
    a.argumente = {"-dests", "ziele.pdf"};
    a.verzeichnis = dir;
    const ProzessErgebnis l = FuehreAus(a);
    EXPECT_TRUE(l.Erfolg()) << l.fehlerausgabe;
    std::map<std::string, Ziel> ziele;
    std::istringstream in(l.ausgabe);
    std::string zeile;
    while (std::getline(in, zeile)) {
        int seite = 0;
        double x = 0, y = 0;
        char name[64] = {};
        if (std::sscanf(zeile.c_str(), " %d [ XYZ %lf %lf null ] \"%63[^\"]\"", &seite, &x, &y,
                        name) == 4)
            ziele[name] = {seite - 1, x, y};
    }
    return ziele;
}

TEST_F(Notenbildsatz, JederEintragIstAufDerSeiteMarkiert) {
    // Every kind of entry in the first voice: clef, key, meter, tempo, notes, a rest, a
    // lyrics entry, bar lines, and a clef, key and meter change.
    stueck->dok.HoleSatz(0)->noteText = "la";
    std::vector<NOTE> noten{
        NeuerSchluessel(0), NeueTonart(0),         NeuerTakt(4, 4),    NeuesTempo(100, 4),
        Ton(0, 8, 4),       test::Wort(0, 1),      Ton(1, 8, 4, 1, 4), NeuePause(4, 1, 4),
        Ton(3, 8, 4, 1, 4), test::Strich(1, 1, 4), NeuerSchluessel(6), NeueTonart(2),
        NeuerTakt(3, 4),    Ton(4, 6, 4),          Ton(5, 6, 2, 1, 4), test::Strich(2, 1, 2)};
    stueck->dok.SetzeNoten(0, 0, noten);
    const NotenbildErgebnis e = SetzeNotenbild(auftrag(), {});
    ASSERT_TRUE(e.erfolg) << e.fehler;
    const std::map<std::string, Ziel> ziele = Ziele(basis, e.pdf);
    // What leads the voice is set before the first column, everything after on the page:
    // the lyrics entry and the changes where the note they go with stands.
    for (std::size_t i = 0; i < noten.size(); ++i)
        EXPECT_EQ(ziele.count(StellenName(0, 0, i)), i < 4 ? 0u : 1u) << i;
    auto ziel = [&](int v, std::size_t i) { return ziele.at(StellenName(0, v, i)); };
    for (std::size_t i = 4; i < noten.size(); ++i) {
        EXPECT_EQ(ziel(0, i).seite, 0);
        EXPECT_EQ(ziel(0, i).y, ziel(0, 4).y) << i;
    }
    EXPECT_EQ(ziel(0, 5).x, ziel(0, 4).x);
    for (std::size_t i : {10, 11, 12})
        EXPECT_EQ(ziel(0, i).x, ziel(0, 13).x) << i;
    const std::vector<std::size_t> folge{4, 6, 7, 8, 9, 13, 14, 15};
    for (std::size_t k = 1; k < folge.size(); ++k)
        EXPECT_GT(ziel(0, folge[k]).x, ziel(0, folge[k - 1]).x) << folge[k];
    // The upper staff stands higher; the same moment stands at the same place.
    EXPECT_GT(ziel(0, 4).y, ziel(1, 3).y);
    EXPECT_EQ(ziel(1, 3).x, ziel(0, 4).x);
    EXPECT_EQ(ziel(1, 4).x, ziel(0, 7).x);

    // The run names what it marked; a click on a mark's point (and a little right of
    // it, on the note head) means the first entry standing there.
    std::set<std::string> markiert;
    for (const NotenbildStelle& m : e.marken)
        markiert.insert(StellenName(m.satz, m.stimme, static_cast<std::size_t>(m.eintrag)));
    std::set<std::string> genannt;
    for (const auto& z : ziele)
        genannt.insert(z.first);
    EXPECT_EQ(markiert, genannt);
    const double breite = 595.0, hoehe = 842.0;
    std::vector<NotenbildPunkt> punkte;
    for (const NotenbildStelle& m : e.marken) {
        const Ziel& z =
            ziele.at(StellenName(m.satz, m.stimme, static_cast<std::size_t>(m.eintrag)));
        punkte.push_back({m, z.seite, z.x / breite, 1 - z.y / hoehe});
    }
    for (const NotenbildPunkt& p : punkte) {
        NotenbildStelle erste;
        for (const NotenbildPunkt& q : punkte)
            if (q.x == p.x && q.y == p.y) {
                erste = q.stelle;
                break;
            }
        EXPECT_EQ(StelleBeiPunkt(punkte, 0, p.x + 0.005, p.y - 0.01), erste) << p.stelle.eintrag;
    }
    EXPECT_EQ(StelleBeiPunkt(punkte, 1, 0.5, 0.5), NotenbildStelle{});
}

TEST_F(Notenbildsatz, TeXFehlerMitSeinerZeileUndSeinemEintrag) {
    // A kv_musix.sty of the user's own in the TeX directory (found there first) whose clef
    // change stops TeX: the error belongs to the clef entry that asked for it.
    const VERZEICHNISSE v = auftrag().v;
    fs::create_directories(v.texFilesDir());
    const std::vector<uint8_t> paket = test::LiesDatei(v.programDir() + "/kv_musix.sty");
    ASSERT_FALSE(paket.empty());
    std::string text(paket.begin(), paket.end());
    const std::size_t ende = text.rfind("\\endinput");
    ASSERT_NE(ende, std::string::npos);
    text.insert(ende, "\\def\\changeclefs{\\kvgibtesnicht}\n");
    test::SchreibeDatei(v.texFilesDir() + "/kv_musix.sty",
                        std::vector<uint8_t>(text.begin(), text.end()));
    std::vector<NOTE> noten = stueck->dok.HoleStimme(0, 1)->noten;
    // At the second half note, in a column of its own line.
    NOTE schluessel = NeuerSchluessel(6);
    schluessel.setOffsetNum(1);
    schluessel.setOffsetDen(2);
    noten[4].setOffsetNum(0);
    noten.insert(noten.begin() + 4, schluessel);
    stueck->dok.SetzeNoten(0, 1, noten);

    const NotenbildErgebnis e = SetzeNotenbild(auftrag(), {});
    ASSERT_FALSE(e.erfolg);
    EXPECT_FALSE(e.abgebrochen);
    EXPECT_TRUE(e.pdf.empty());
    EXPECT_GT(FehlerZeile(e.fehler), 0) << e.fehler;
    EXPECT_NE(e.fehler.find(".tex:"), std::string::npos) << e.fehler;
    EXPECT_NE(e.fehler.find(": ! Undefined control sequence."), std::string::npos) << e.fehler;
    EXPECT_EQ(e.stelle, (NotenbildStelle{0, 1, 4})) << e.fehler;
    EXPECT_EQ(NotenbildFehlerText(e), "TeX-Fehler in Zeile " +
                                          std::to_string(FehlerZeile(e.fehler)) +
                                          ": ! Undefined control sequence. (Satz 1, Stimme 2, "
                                          "Eintrag 5)");
    EXPECT_TRUE(Bestand(NotenbildVerzeichnis(v)).empty());
}

TEST_F(Notenbildsatz, FehlendeEigeneUmgebungsdateiOhneMeldungsfenster) {
    MUSICTEX m = auftrag().m;
    m.setCustomEnvOn(1);
    m.setEnvFilePath(pfad("gibtesnicht.dat"));
    ASSERT_EQ(SchreibeIniMusicTeX(&ui, m), 1);
    const NotenbildErgebnis e = SetzeNotenbild(auftrag(), {});
    EXPECT_FALSE(e.erfolg);
    EXPECT_EQ(e.fehler, "Umgebungsdatei nicht gefunden!");
    EXPECT_EQ(NotenbildFehlerText(e), "Umgebungsdatei nicht gefunden!");
    EXPECT_TRUE(ui.meldungen.empty());
}

TEST_F(Notenbildsatz, FehlerDerPraeambelGehoertKeinemEintrag) {
    LAYOUT layout = stueck->dok.EffektivesLayout();
    stueck->dok.piece.setUseDefaultLayout(0);
    layout.setPageStyle("gibtesnicht");
    stueck->dok.piece.setLayout(layout);
    const NotenbildErgebnis e = SetzeNotenbild(auftrag(), {});
    ASSERT_FALSE(e.erfolg);
    // \pagestyle{gibtesnicht} asks for \ps@gibtesnicht.
    EXPECT_NE(e.fehler.find(": ! Undefined control sequence."), std::string::npos) << e.fehler;
    EXPECT_GT(FehlerZeile(e.fehler), 0) << e.fehler;
    EXPECT_EQ(e.stelle, NotenbildStelle{});
    EXPECT_EQ(NotenbildFehlerText(e).rfind("TeX-Fehler in Zeile ", 0), 0u) << e.fehler;
    NotenbildErgebnis meldung;
    meldung.fehler = "musixflx: kaputt\n";
    EXPECT_EQ(NotenbildFehlerText(meldung), "musixflx: kaputt");
}

TEST(NotenbildStellen, ZeileZuByteZuEintrag) {
    const std::string text = "a\nbb\nccc\n";
    const std::pair<long, std::size_t> zeilen[] = {{1, 1}, {2, 4}, {3, 8}, {4, 9}, {0, 0}};
    for (const auto& [zeile, ende] : zeilen)
        EXPECT_EQ(ZeilenEnde(text, zeile), ende) << zeile;
    EXPECT_EQ(FehlerZeile("x.tex:12: ! Undefined control sequence."), 12);
    EXPECT_EQ(FehlerZeile("x.tex: ! Emergency stop."), 0);
    EXPECT_EQ(FehlerZeile("dvipdfmx: kaputt"), 0);

    // Two columns: the first at byte 10 with two entries, the second at 20.
    const std::vector<NotenbildMarke> m{
        {10, {0, 0, 4}}, {10, {0, 1, 3}}, {20, {0, 0, 5}}, {20, {1, 0, 0}}};
    const std::pair<std::size_t, NotenbildStelle> faelle[] = {
        {5, {}}, {10, {0, 0, 4}}, {19, {0, 0, 4}}, {20, {0, 0, 5}}, {999, {0, 0, 5}}};
    for (const auto& [byte, stelle] : faelle)
        EXPECT_EQ(StelleVonByte(m, byte), stelle) << byte;

    // Where TeX stopped in its line: the end of the context it showed, whole or cut.
    const std::string tex = "\\a\n\\spacetextcount{}{3}\\qu{c}\\enotes\\changeclefs\n\\b\n";
    const std::string fehler = "x.tex:2: ! Undefined control sequence.";
    const std::pair<std::string, std::size_t> kontexte[] = {
        {"l.2 \\spacetextcount{}{3}\\qu{c}", 3 + 26},
        {"l.2 ...\\enotes\\changeclefs", 3 + 45},
        {"l.2 ...\\nirgends", 3 + 45},
        {"l.7 \\spacetextcount", 3 + 45},
    };
    for (const auto& [zeilen, byte] : kontexte)
        EXPECT_EQ(FehlerByte(tex, fehler, "! Undefined control sequence.\n" + zeilen + "\n"), byte)
            << zeilen;
    EXPECT_EQ(FehlerByte(tex, "x.tex: ! Emergency stop.", ""), std::string::npos);
}

// The real chain, with the newer snapshot handed over while the first run's chain runs: its
// second question for the cancel (the first comes after the TeX file, the second while a TeX
// program runs) waits until the newer snapshot is there.
TEST_F(Notenbildsatz, NeuererStandBrichtDenLaufendenAb) {
    std::mutex m;
    std::condition_variable cv;
    bool imLauf = false, neuDa = false;
    int laeufe = 0;
    std::vector<std::pair<uint64_t, NotenbildErgebnis>> fertig;
    std::vector<bool> abgebrochen;
    NotenbildSetzer setzer(
        [&](uint64_t n, const NotenbildErgebnis& e) {
            std::lock_guard<std::mutex> l(m);
            fertig.emplace_back(n, e);
            cv.notify_all();
        },
        [&](const NotenbildAuftrag& a, const std::function<bool()>& abbrechen) {
            bool erster;
            {
                std::lock_guard<std::mutex> l(m);
                erster = laeufe++ == 0;
            }
            int gefragt = 0;
            auto frage = [&] {
                if (erster && ++gefragt == 2) {
                    std::unique_lock<std::mutex> l(m);
                    imLauf = true;
                    cv.notify_all();
                    cv.wait(l, [&] { return neuDa; });
                }
                return abbrechen();
            };
            NotenbildErgebnis e = SetzeNotenbild(a, frage);
            std::lock_guard<std::mutex> l(m);
            abgebrochen.push_back(e.abgebrochen);
            return e;
        });
    const uint64_t alt = setzer.Starte(auftrag());
    {
        std::unique_lock<std::mutex> l(m);
        cv.wait(l, [&] { return imLauf; });
    }
    std::vector<NOTE> noten = stueck->dok.HoleStimme(0, 0)->noten;
    noten[5].setKind(6);
    stueck->dok.SetzeNoten(0, 0, noten);
    const uint64_t neu = setzer.Starte(auftrag());
    EXPECT_GT(neu, alt);
    {
        std::lock_guard<std::mutex> l(m);
        neuDa = true;
    }
    cv.notify_all();
    {
        std::unique_lock<std::mutex> l(m);
        cv.wait(l, [&] { return !fertig.empty(); });
        ASSERT_EQ(fertig.size(), 1u);
        EXPECT_EQ(fertig[0].first, neu);
        ASSERT_TRUE(fertig[0].second.erfolg) << fertig[0].second.fehler;
        EXPECT_EQ(abgebrochen, (std::vector<bool>{true, false}));
    }
    EXPECT_FALSE(setzer.Beschaeftigt());
    EXPECT_EQ(Seitenbild(basis, fertig[0].second.pdf),
              Seitenbild(basis, SetzeNotenbild(auftrag(), {}).pdf));
}

TEST_F(Notenbildsatz, WartendesLatexSetztWieEinFrischGestartetes) {
    const VERZEICHNISSE v = auftrag().v;
    const std::string wurzel = NotenbildVerzeichnis(v);
    {
        LatexVorrat vorrat;
        auto mitVorrat = [&] {
            NotenbildAuftrag a = auftrag();
            a.vorrat = &vorrat;
            return SetzeNotenbild(a, {});
        };
        // The first run starts the next one's two: they wait in a directory of their own
        // that holds only the format's link.
        const NotenbildErgebnis erster = mitVorrat();
        ASSERT_TRUE(erster.erfolg) << erster.fehler;
        EXPECT_EQ(vorrat.Genommen(), 0u);
        ASSERT_TRUE(vorrat.Wartet());
        std::vector<std::string> dateien;
        for (const auto& d : Bestand(wurzel))
            dateien.push_back(fs::path(d.first).filename().string());
        ASSERT_EQ(dateien.size(), 2u);
        EXPECT_EQ(dateien[0].rfind(".kvsatz-", 0), 0u);
        EXPECT_EQ(dateien[1], "kvformat.fmt");

        for (int kind : {4, 6}) {
            std::vector<NOTE> noten = stueck->dok.HoleStimme(0, 0)->noten;
            noten[4].setKind(kind);
            stueck->dok.SetzeNoten(0, 0, noten);
            const std::size_t vorher = vorrat.Genommen();
            const NotenbildErgebnis e = mitVorrat();
            ASSERT_TRUE(e.erfolg) << e.fehler;
            EXPECT_EQ(vorrat.Genommen(), vorher + 1);
            EXPECT_TRUE(vorrat.Wartet());
            const NotenbildErgebnis frisch = SetzeNotenbild(auftrag(), {});
            ASSERT_TRUE(frisch.erfolg) << frisch.fehler;
            EXPECT_EQ(Seitenbild(basis, e.pdf), Seitenbild(basis, frisch.pdf)) << kind;
            EXPECT_EQ(e.marken, frisch.marken);
        }
        EXPECT_NE(Seitenbild(basis, mitVorrat().pdf), Seitenbild(basis, erster.pdf));

        // Another preamble (another format) is not set by the LaTeX waiting with the old.
        LAYOUT layout = stueck->dok.EffektivesLayout();
        stueck->dok.piece.setUseDefaultLayout(0);
        layout.setPageStyle("empty");
        stueck->dok.piece.setLayout(layout);
        const std::size_t vorher = vorrat.Genommen();
        ASSERT_TRUE(mitVorrat().erfolg);
        EXPECT_EQ(vorrat.Genommen(), vorher);
    }
    // Its end ends the waiting program and removes its directory: no child is left.
    EXPECT_TRUE(Bestand(wurzel).empty());
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(Notenbildsatz, DerSetzerHaeltLatexBereitBisZuSeinemEnde) {
    const std::string wurzel = NotenbildVerzeichnis(auftrag().v);
    {
        std::mutex m;
        std::condition_variable cv;
        std::vector<bool> erfolge;
        NotenbildSetzer setzer([&](uint64_t, const NotenbildErgebnis& e) {
            std::lock_guard<std::mutex> l(m);
            erfolge.push_back(e.erfolg);
            cv.notify_all();
        });
        for (int kind : {4, 6}) {
            std::vector<NOTE> noten = stueck->dok.HoleStimme(0, 0)->noten;
            noten[4].setKind(kind);
            stueck->dok.SetzeNoten(0, 0, noten);
            const std::size_t vorher = erfolge.size();
            setzer.Starte(auftrag());
            std::unique_lock<std::mutex> l(m);
            cv.wait(l, [&] { return erfolge.size() > vorher; });
        }
        while (setzer.Beschaeftigt())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(erfolge, (std::vector<bool>{true, true}));
        EXPECT_TRUE(setzer.LatexWartet());
        EXPECT_FALSE(Bestand(wurzel).empty());
    }
    EXPECT_TRUE(Bestand(wurzel).empty());
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

} // namespace
} // namespace klav
