// ErzeugeTeX and EinzelstimmenErzeugen on real files: names, append runs through
// "erzeugen.tmp", the failure message, single parts and the worker of the dialog.
#include "tex_stueck.h"

#include "common/bearbeit.h"
#include "common/inifile.h"
#include "common/verzeichnisse.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace klav::test {
namespace {

class TexErzeugen : public Umgebung {};

TEST_F(TexErzeugen, DateinameAusDemAuftrag) {
    TexStueck t(ui);
    BeispielStueck(t);
    AUSGABE a = t.ganzesStueck(ui);
    // The name is given without ".tex", which the run appends. Once a name is set, the default
    // file of the document must not appear beside it.
    a.fileName = pfad("eigen");
    ASSERT_EQ(ErzeugeTeX(&a), 1);
    EXPECT_EQ(LiesText(pfad("eigen.tex")), Beispiel);
    EXPECT_FALSE(std::filesystem::exists(t.dok.texBase() + ".tex"));
}

TEST_F(TexErzeugen, NichtZuOeffnenMeldet511) {
    TexStueck t(ui);
    BeispielStueck(t);
    AUSGABE a = t.ganzesStueck(ui);
    // The directory "fehlt" does not exist, so the file cannot be opened. The run returns 0 and
    // shows just one message.
    a.fileName = pfad("fehlt/stueck");
    EXPECT_EQ(ErzeugeTeX(&a), 0);
    ASSERT_EQ(ui.ids(), std::vector<int>{511});
    EXPECT_EQ(ui.meldungen[0].text, "Fehler beim Öffnen der TeXdatei!");
    EXPECT_EQ(ui.meldungen[0].symbol, Symbol::Fehler);
    EXPECT_EQ(ui.meldungen[0].knoepfe, Knoepfe::Abbruch);
}

TEST_F(TexErzeugen, AnhaengenOhneEndeBehaeltAllesAlte) {
    TexStueck t(ui);
    BeispielStueck(t);
    // The old text has no document end to cut at and no newline after its last line. It must be
    // kept whole, so the page break follows directly on the x.
    SchreibeDatei(pfad("alt.tex"), {'a', 'l', 't', '\n', 'x'});
    AUSGABE a = t.ganzesStueck(ui);
    a.fileName = pfad("alt");
    SetzeAnhaengeModus(a, true);
    ASSERT_EQ(ErzeugeTeX(&a), 1);
    const std::string text = LiesText(pfad("alt.tex"));
    const std::string beispiel = Beispiel;
    // An append run writes no second preamble; what it adds starts at the title, so the expected
    // text is the sample from "\\centerline" on.
    const std::string titel = beispiel.substr(beispiel.find("\\centerline"));
    EXPECT_EQ(text, "alt\nx\\pagebreak\n\n" + titel);
    EXPECT_FALSE(std::filesystem::exists(profilVerzeichnis() + "/TEMP/erzeugen.tmp"));
}

TEST_F(TexErzeugen, AnhaengenSchneidetAmDokumentende) {
    TexStueck t(ui);
    BeispielStueck(t);
    AUSGABE a = t.ganzesStueck(ui);
    a.fileName = pfad("zwei");
    ASSERT_EQ(ErzeugeTeX(&a), 1);
    SetzeAnhaengeModus(a, true);
    // The second run cuts the old file at "\\end{document}" and brings its own end, so the result
    // has one preamble, two pieces and one document end.
    ASSERT_EQ(ErzeugeTeX(&a), 1);
    const std::string text = LiesText(pfad("zwei.tex"));
    const std::string beispiel = Beispiel;
    const std::string ohneEnde = beispiel.substr(0, beispiel.find("\\end{document}"));
    const std::string titel = beispiel.substr(beispiel.find("\\centerline"));
    EXPECT_EQ(text, ohneEnde + "\\pagebreak\n\n" + titel);
}

TEST_F(TexErzeugen, AnhaengenOhneDateiSchreibtNeu) {
    TexStueck t(ui);
    BeispielStueck(t);
    AUSGABE a = t.ganzesStueck(ui);
    // With no old file to extend, append mode has to write the complete document with its
    // preamble, just like a normal run.
    SetzeAnhaengeModus(a, true);
    ASSERT_EQ(ErzeugeTeX(&a), 1);
    EXPECT_EQ(LiesText(t.dok.texBase() + ".tex"), Beispiel);
}

TEST_F(TexErzeugen, AnhaengenOhneTempVerzeichnisLaesstDieDateiStehen) {
    // A temporary directory the user named that does not exist: the old file stays.
    VERZEICHNISSE v = VERZEICHNISSE::Standard();
    v.setPfad(VERZEICHNISSE::Temp, pfad("gibtsnicht"));
    // The directories are stored before ErzeugeTeX runs, so that the append run meets the missing
    // directory. It has to fail before it touches the old file, because that file is the only copy
    // of the user's text.
    ASSERT_EQ(SchreibeIniVerzeichnisse(&ui, v), 1);
    TexStueck t(ui);
    BeispielStueck(t);
    SchreibeDatei(pfad("alt.tex"), {'a', '\n'});
    AUSGABE a = t.ganzesStueck(ui);
    a.fileName = pfad("alt");
    SetzeAnhaengeModus(a, true);
    EXPECT_EQ(ErzeugeTeX(&a), 0);
    EXPECT_EQ(ui.ids(), std::vector<int>{511});
    EXPECT_EQ(LiesText(pfad("alt.tex")), "a\n");
}

TEST_F(TexErzeugen, LetzterSatzOhneSeitenumbruch) {
    TexStueck t(ui);
    LAYOUT l = LAYOUT::Standard();
    l.setNewPagePerMovement(1);
    t.dok.piece.setLayout(l);
    for (int k = 0; k < 3; ++k) {
        int s = t.satz();
        t.stimme(s, "A", 1, 1, Violin({Ton(0, 7, 4)}));
    }
    AUSGABE a = t.ganzesStueck(ui);
    // Clearing the marks of the middle movement leaves the first and the third. Two music blocks
    // need a single page break between them, and none may follow the last block, or the document
    // would end with an empty page.
    a.marks[1].fill(0);
    ASSERT_EQ(ErzeugeTeX(&a), 1);
    const std::string text = LiesText(t.dok.texBase() + ".tex");
    EXPECT_EQ(Zaehle(text, "\\begin{music}"), 2);
    EXPECT_EQ(Zaehle(text, "\\pagebreak"), 1);
    EXPECT_NE(text.find("\\end{music}\n}\n\\end{document}\n"), std::string::npos);
}

// Two movements with three and one voices; voices 0 and 1 share the first cell.
void DreiStimmen(TexStueck& t) {
    t.dok.piece.setTitle("Stueck");
    int s0 = t.satz("Eins");
    // Part number v gathers voice v of each movement that has one: part 0 is V0 with W0, while
    // parts 1 and 2 hold V1 and V2 alone.
    t.stimme(s0, "V0", 1, 1, Violin({Ton(0, 7, 4)}));
    t.stimme(s0, "V1", 1, 1, Violin({Ton(1, 7, 4)}));
    t.stimme(s0, "V2", 2, 1, Violin({Ton(2, 7, 4)}));
    int s1 = t.satz("Zwei");
    t.stimme(s1, "W0", 3, 2, Violin({Ton(3, 7, 4)}));
}

TEST_F(TexErzeugen, Einzelstimmen) {
    TexStueck t(ui);
    DreiStimmen(t);
    // The old content and the append mode are set on purpose: the first part still has to start
    // the file afresh, and only the later parts are appended to it.
    SchreibeDatei(t.dok.texBase() + ".tex", {'x', '\n'});
    AUSGABE a = t.ganzesStueck(ui, 0);
    SetzeAnhaengeModus(a, true);
    EinzelstimmenErzeugen(&a);
    const std::string text = LiesText(t.dok.texBase() + ".tex");
    EXPECT_EQ(text.rfind("\\documentclass", 0), 0u) << "the first part re-creates the file";
    EXPECT_EQ(Zaehle(text, "\\documentclass"), 1);
    EXPECT_EQ(Zaehle(text, "\\end{document}"), 1);
    // Three parts make two joins, each a page break followed by the title again. The four music
    // blocks are V0 and W0 of the first part, then V1 and V2.
    EXPECT_EQ(Zaehle(text, "\\pagebreak\n\n\\centerline{\\Large\\bf Stueck}"), 2);
    EXPECT_EQ(Zaehle(text, "\\begin{music}"), 4);
    EXPECT_EQ(Zaehle(text, "\\instrumentnumber{1}%"), 4);
    // First single part: V0 and W0; second: V1 (typeset although it shares V0's cell); third: V2.
    const auto p1 = text.find("\\setname1{V0}"), p1b = text.find("\\setname1{W0}"),
               p2 = text.find("\\setname1{V1}"), p3 = text.find("\\setname1{V2}");
    ASSERT_NE(p1, std::string::npos);
    ASSERT_NE(p3, std::string::npos);
    EXPECT_LT(p1, p1b);
    EXPECT_LT(p1b, p2);
    EXPECT_LT(p2, p3);
    EXPECT_EQ(Zaehle(text, "\\setname1{W0}"), 1);
    // The append mode of the job is still on after the run, but its marks are not the ones passed
    // in: they are those of the last part, voice 2. A caller that wants to use the job again has
    // to set the marks anew.
    EXPECT_TRUE(AnhaengeModus(a));
    EXPECT_EQ(a.marks[0][2], 1);
    EXPECT_EQ(a.marks[0][0], 0);
}

// The parts file is what append runs of the full score of each voice number, one after
// the other, make of it, and the parts tell what those runs tell; a document class line
// that holds "\\end" and "{document}" (where the layout lets it through) makes such a run
// cut the first part's text there.
TEST_F(TexErzeugen, EinzelstimmenWieAngehaengteLaeufe) {
    for (const bool geschnitten : {false, true}) {
        TexStueck t(ui);
        DreiStimmen(t);
        if (geschnitten) {
            LAYOUT l = LAYOUT::Standard();
            l.setPaperOptions("\\end");
            l.setDocumentClass("document");
            t.dok.piece.setLayout(l);
        }
        ui.meldungen.clear();
        AUSGABE a = t.ganzesStueck(ui, 0);
        a.fileName = pfad("stimmen");
        EinzelstimmenErzeugen(&a);
        // The messages of the parts run are kept and the list is emptied, so that the separate
        // runs below collect their own for the comparison.
        const auto meldungen = ui.ids();
        ui.meldungen.clear();
        AUSGABE b = t.ganzesStueck(ui);
        b.fileName = pfad("laeufe");
        for (int v = 0; v < 3; ++v) {
            for (auto& zeile : b.marks)
                zeile.fill(0);
            for (int s = 0; s < t.dok.HoleSatzAnzahl(); ++s)
                if (v < t.dok.HoleStimmenAnzahl(s))
                    b.marks[static_cast<std::size_t>(s)][static_cast<std::size_t>(v)] = 1;
            // The first run writes the file new and the next two extend it, which is the order
            // EinzelstimmenErzeugen has to reproduce.
            SetzeAnhaengeModus(b, v > 0);
            ASSERT_EQ(ErzeugeTeX(&b), 1);
        }
        const std::string text = LiesText(pfad("stimmen.tex"));
        EXPECT_EQ(text, LiesText(pfad("laeufe.tex"))) << geschnitten;
        EXPECT_EQ(meldungen, ui.ids()) << geschnitten;
        // Two files cut short in the same way would be equal too, so the last part is looked for
        // by name.
        EXPECT_NE(text.find("\\setname1{V2}"), std::string::npos);
    }
}

// The characters that print as the substitute are named in one message: those no font
// has, and in an append run those of an encoding the old file's preamble did not load.
TEST_F(TexErzeugen, ErsetzteZeichenEinmalGemeldet) {
    const std::string meldung = "Diese Zeichen hat keine installierte Schrift; sie stehen im "
                                "Notensatz als Ersatzzeichen „?“: ";
    TexStueck t(ui);
    BeispielStueck(t);
    AUSGABE a = t.ganzesStueck(ui);
    a.fileName = pfad("alt");
    ASSERT_EQ(ErzeugeTeX(&a), 1);
    EXPECT_TRUE(ui.meldungen.empty());
    // The title changes only after the old file is written, so its preamble knows nothing of
    // Greek. The append run cannot add an encoding there and has to replace Ω and μ as well as the
    // snowman. The message lists them in the order they occur, and the second Ω is not repeated.
    t.dok.piece.setTitle("Ωμ ☃ Ω");
    SetzeAnhaengeModus(a, true);
    ASSERT_EQ(ErzeugeTeX(&a), 1);
    ASSERT_EQ(ui.ids(), std::vector<int>{720});
    EXPECT_EQ(ui.meldungen[0].text, meldung + "„Ω“ (U+03A9), „μ“ (U+03BC), „☃“ (U+2603)");
    EXPECT_EQ(ui.meldungen[0].symbol, Symbol::Warnung);

    // A file that loads the Greek encoding: only the snowman.
    ui.meldungen.clear();
    // The title is now Greek from the start, so the new file loads LGR. Both runs report the
    // snowman, one message each, and the append run adds no further fontenc line.
    SetzeAnhaengeModus(a, false);
    a.fileName = pfad("neu");
    ASSERT_EQ(ErzeugeTeX(&a), 1);
    SetzeAnhaengeModus(a, true);
    ASSERT_EQ(ErzeugeTeX(&a), 1);
    ASSERT_EQ(ui.meldungen.size(), 2u);
    EXPECT_EQ(ui.meldungen[1].text, meldung + "„☃“ (U+2603)");
    EXPECT_EQ(Zaehle(LiesText(pfad("neu.tex")), "\\usepackage[LGR,OT1]{fontenc}"), 1);
}

// The first part's preamble loads what every part needs; one message for all parts.
TEST_F(TexErzeugen, EinzelstimmenMitSchriftenAllerStimmen) {
    TexStueck t(ui);
    DreiStimmen(t);
    // Cyrillic occurs only in the third part, but the preamble is written with the first, so the
    // characters of all parts must be known before anything is written.
    t.dok.HoleStimme(0, 1)->setName("V1 ☃");
    t.dok.HoleStimme(0, 2)->setName("V2 Привет ☃");
    AUSGABE a = t.ganzesStueck(ui, 0);
    EinzelstimmenErzeugen(&a);
    const std::string text = LiesText(t.dok.texBase() + ".tex");
    // The inputenc line is 28 characters long with its newline, so the fontenc line has to follow
    // it immediately. If both were missing the comparison would fail too, since adding 28 to npos
    // wraps around to 27.
    EXPECT_EQ(text.find("\\usepackage[T2A,OT1]{fontenc}\n"),
              text.find("\\usepackage[utf8]{inputenc}\n") + 28);
    EXPECT_NE(text.find("\\setname1{V2 \\kvschrift{T2A}{Привет} {\\kversatz}}"), std::string::npos);
    ASSERT_EQ(ui.ids(), std::vector<int>{720});
    // The snowman occurs in V1 and V2 but is named once, and as the first character after the
    // colon; the Cyrillic letters are not in front of it, because their encoding was loaded.
    EXPECT_NE(ui.meldungen[0].text.find(": „☃“ (U+2603)"), std::string::npos);
}

TEST_F(TexErzeugen, EinzelstimmenOhneStimmenBeruehrenNichts) {
    TexStueck t(ui);
    // The movement has no voice, so there is no part to typeset, and not even an empty file may be
    // created.
    t.satz();
    AUSGABE a = t.ganzesStueck(ui, 0);
    EinzelstimmenErzeugen(&a);
    EXPECT_FALSE(std::filesystem::exists(t.dok.texBase() + ".tex"));
}

// Stands in for the dialog and records what the worker sends it, with title, composer and movement
// joined by "|", so that the order of the calls can be compared.
struct Protokoll : BearbeitenDialog {
    std::vector<std::string> texte;
    std::vector<int> prozente;
    void SetzeTexte(const std::string& titel, const std::string& komponist,
                    const std::string& satz) override {
        texte.push_back(titel + "|" + komponist + "|" + satz);
    }
    void Fortschritt(int p) override { prozente.push_back(p); }
};

TEST_F(TexErzeugen, ArbeiterSchreibtPartiturUndMeldetFortschritt) {
    TexStueck t(ui);
    BeispielStueck(t);
    AUSGABE a = t.ganzesStueck(ui, 1);
    Protokoll p;
    Bearbeiten b;
    b.dialogWindow = &p;
    // The worker runs directly in the thread of the test, so the records can be read without
    // locking as soon as it returns.
    EXPECT_TRUE(ErzeugenArbeiter(b, NimmTexAuftrag(a)));
    EXPECT_EQ(LiesText(t.dok.texBase() + ".tex"), Beispiel);
    // The name of the movement is empty in the first two calls and appears only in the third.
    EXPECT_EQ(p.texte, (std::vector<std::string>{"Test|X|", "Test|X|", "Test|X|Satz"}));
    EXPECT_EQ(p.prozente, std::vector<int>{100});
}

TEST_F(TexErzeugen, ArbeiterEinzelstimmenUndFehlschlagMeldetTrotzdemEnde) {
    TexStueck t(ui);
    DreiStimmen(t);
    AUSGABE a = t.ganzesStueck(ui, 0);
    a.fileName = pfad("fehlt/x");
    Protokoll p;
    Bearbeiten b;
    b.dialogWindow = &p;
    // The worker returns true although no file could be written. Failure shows only in the
    // messages, while the final 100 percent still reaches the dialog.
    EXPECT_TRUE(ErzeugenArbeiter(b, NimmTexAuftrag(a)));
    // The voice numbers 0 to 2 make three parts, and a failed one does not stop the next, hence
    // three messages.
    EXPECT_EQ(ui.anzahl(511), 3) << "every part reports the file itself";
    EXPECT_EQ(p.prozente, std::vector<int>{100});
}

TEST_F(TexErzeugen, ZweiLaeufeGleichzeitig) {
    TexStueck t1(ui), t2(ui);
    BeispielStueck(t1);
    DreiStimmen(t2);
    AUSGABE a1 = t1.ganzesStueck(ui), a2 = t2.ganzesStueck(ui);
    a1.fileName = pfad("eins");
    a2.fileName = pfad("zwei");
    AUSGABE b2 = a2;
    b2.fileName = pfad("zwei_allein");
    // The reference for the second piece is written by a run on its own, before the threads start,
    // so it cannot be affected by them.
    ASSERT_EQ(ErzeugeTeX(&b2), 1);
    // Each thread adds to its own counter, and both are read only after the joins. Every
    // successful run returns 1, so 20 + 20 runs must give 40.
    int r1 = 0, r2 = 0;
    std::thread th1([&] {
        for (int k = 0; k < 20; ++k)
            r1 += ErzeugeTeX(&a1);
    });
    std::thread th2([&] {
        for (int k = 0; k < 20; ++k)
            r2 += ErzeugeTeX(&a2);
    });
    th1.join();
    th2.join();
    EXPECT_EQ(r1 + r2, 40);
    // The two pieces differ, so state shared between the runs would show as text of one piece in
    // the file of the other.
    EXPECT_EQ(LiesText(pfad("eins.tex")), Beispiel);
    EXPECT_EQ(LiesText(pfad("zwei.tex")), LiesText(pfad("zwei_allein.tex")));
}

} // namespace
} // namespace klav::test
