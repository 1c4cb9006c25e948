#include "editors/texteditor.h"

#include "editors/notenblock.h"
#include "score/kvd.h"
#include "testumgebung.h"

#include <gtest/gtest.h>

namespace klav {
namespace {

using Ablage = test::SpeicherAblage;

class TextEditorKern : public test::Umgebung {
  protected:
    void SetUp() override {
        test::Umgebung::SetUp();
        dok = std::make_unique<KVD>(&ui);
        ASSERT_EQ(dok->NeuerSatz(&ui, 0), 1);
        for (int v = 0; v < 3; ++v)
            ASSERT_EQ(dok->NeueStimme(&ui, 0, v), 1);
        dok->SetzeStimmenName(0, 0, "Sopran");
        ed = std::make_unique<TEXTEDITOR>(dok.get(), 0, 0, &ui, &ablage);
        ed->ZeigeStimme();
        EXPECT_EQ(ed->form.entryType, TypSchluessel); // the clef is current
        ed->form.entryType = TypNote;                 // the user picks "Note"
    }
    // Types the keys as the window's three fields pass them on; Enter appends.
    void Tippe(const std::string& tasten) {
        TippFeld fokus = TippFeld::Note;
        for (char c : tasten) {
            if (c == ' ') continue;
            if (c == '\n') {
                ed->Anhaengen();
                fokus = TippFeld::Note;
                continue;
            }
            TippZiel z = ed->Tippe(fokus, c);
            if (!z.annehmen) continue;
            std::string& feld = z.feld == TippFeld::Note    ? ed->form.noteNameText
                                : z.feld == TippFeld::Dauer ? ed->form.durationText
                                                            : ed->form.dotsText;
            feld += c;
            fokus = z.feld;
        }
    }
    std::vector<NOTE>& Noten(int v = 0) { return *dok->HoleNoten(0, v); }
    std::vector<std::string> Zeilen() {
        std::vector<std::string> z;
        for (long p = 0; p < ed->ListenZeilenAnzahl(); ++p)
            z.push_back(ed->ListenZeile(p));
        return z;
    }

    std::unique_ptr<KVD> dok;
    Ablage ablage;
    std::unique_ptr<TEXTEDITOR> ed;
};

const std::string Ab = [] {
    std::string s;
    for (int i = 0; i < 35; ++i)
        s += "\u2193";
    return s;
}();
const std::string Auf = [] {
    std::string s;
    for (int i = 0; i < 35; ++i)
        s += "\u2191";
    return s;
}();

TEST_F(TextEditorKern, TippfolgenHaengenNotenAn) {
    Tippe("4 c 1\n8 d 1 .\ne 1\n");
    auto& n = Noten();
    ASSERT_EQ(n.size(), 7u);
    EXPECT_EQ(EintragZeile(n[4], 4, ed->words), "5      0/1   c1   1/ 4   ");
    EXPECT_EQ(EintragZeile(n[5], 5, ed->words), "6      1/4   d1   1/ 8.  ");
    EXPECT_EQ(EintragZeile(n[6], 6, ed->words), "7      3/16  e1   1/ 8.  ");
    EXPECT_EQ(ed->current, 7);
    EXPECT_EQ(ed->form.offsetNumText, "3");
    EXPECT_EQ(ed->form.offsetDenText, "16");
    EXPECT_FALSE(ed->KannEinfuegen());
    EXPECT_FALSE(ed->KannVeraendern());
    EXPECT_FALSE(ed->KannLoeschen());
    EXPECT_NE(dok->modified(), 0);
    EXPECT_TRUE(ui.meldungen.empty());
}

TEST_F(TextEditorKern, ZiffernImNotenfeldSindDieOktave) {
    Tippe("c16");
    EXPECT_EQ(ed->form.noteNameText, "c16");
    ed->LeereForm();
    ed->form.durationText = "2";
    Tippe("16c");
    EXPECT_EQ(ed->form.durationText, "16");
    EXPECT_EQ(ed->form.noteNameText, "c");
    // Editing the duration by hand first keeps it.
    ed->LeereForm();
    ed->form.noteNameText.clear();
    ed->SonderTaste(TippFeld::Dauer);
    EXPECT_FALSE(ed->Tippe(TippFeld::Dauer, '4').leeren);
    EXPECT_FALSE(ed->Tippe(TippFeld::Note, '!').annehmen);
    EXPECT_EQ(ed->Tippe(TippFeld::Punkte, '#').feld, TippFeld::Note);
    // Selecting an entry shows it in a fresh form: the next digit replaces its duration.
    ed->LeereForm();
    ed->form.noteNameText.clear();
    Tippe("8c1\n");
    ASSERT_EQ(Noten().size(), 5u);
    ed->SonderTaste(TippFeld::Dauer);
    ed->WaehleZeile(4);
    EXPECT_EQ(ed->form.durationText, "8");
    EXPECT_TRUE(ed->Tippe(TippFeld::Note, '.').leeren);
}

TEST_F(TextEditorKern, FehlerhafteEingabeAendertNichts) {
    Tippe("4 x 1\n");
    EXPECT_EQ(Noten().size(), 4u);
    EXPECT_EQ(ui.ids(), std::vector<int>{9400});
    EXPECT_EQ(ed->form.noteNameText, "x1");
}

TEST_F(TextEditorKern, DieErstenDreiSindGeschuetzt) {
    for (long p : {0L, 1L, 2L}) {
        ed->WaehleZeile(p);
        EXPECT_FALSE(ed->KannEinfuegen());
        EXPECT_FALSE(ed->KannLoeschen());
        EXPECT_FALSE(ed->KannBlockMarkieren());
        EXPECT_TRUE(ed->KannVeraendern()); // its own type is shown
        EXPECT_FALSE(ed->Loeschen());
    }
    ed->WaehleZeile(0);
    ed->form.clefType = 6;
    ASSERT_TRUE(ed->Veraendern());
    EXPECT_EQ(Noten()[0].clefType(), 6u);
    ed->form.entryType = TypNote;
    EXPECT_FALSE(ed->KannVeraendern());
    EXPECT_FALSE(ed->Veraendern());
    ed->WaehleZeile(3);
    EXPECT_TRUE(ed->KannEinfuegen());
    EXPECT_TRUE(ed->KannVeraendern());
    EXPECT_TRUE(ed->KannLoeschen());
}

TEST_F(TextEditorKern, EinfuegenVeraendernLoeschen) {
    Tippe("4c1\nd1\ne1\n");
    ed->WaehleZeile(5); // d1
    ed->form.noteNameText = "g";
    ed->form.offsetNumText = "0";
    ASSERT_TRUE(ed->Einfuegen());
    EXPECT_EQ(ed->current, 5);
    ASSERT_EQ(Noten().size(), 8u);
    EXPECT_EQ(Noten()[5].kind(), unsigned{ArtG});
    EXPECT_EQ(Noten()[6].kind(), unsigned{ArtD});

    ed->form.dynamicText = "ff";
    ASSERT_TRUE(ed->Veraendern());
    EXPECT_EQ(Noten()[5].dynamic(), 9u);
    EXPECT_EQ(ed->form.dynamicText, "ff");

    ed->WaehleZeile(7);
    ASSERT_TRUE(ed->Loeschen()); // the last of several: the new last is current
    EXPECT_EQ(Noten().size(), 7u);
    EXPECT_EQ(ed->current, 6);
    EXPECT_EQ(ed->form.noteNameText, "d1");
}

TEST_F(TextEditorKern, FolgtAenderungenVonAussen) {
    int gezeigt = 0;
    ed->beiAenderung = [&](TEXTEDITOR::Anlass a) {
        EXPECT_EQ(a, TEXTEDITOR::Anlass::Eintraege);
        ++gezeigt;
    };
    // The editor's own edit is no change from elsewhere.
    Tippe("c1 4\n");
    EXPECT_EQ(gezeigt, 0);
    const long n = ed->Anzahl();
    ASSERT_EQ(ed->WaehleZeile(2), 2);
    // A tool appends in place and reports it: shown anew, the current entry kept.
    Noten().push_back(NeuerTaktstrich(0));
    dok->NotenGeaendert(0, 0);
    EXPECT_EQ(gezeigt, 1);
    EXPECT_EQ(static_cast<long>(Zeilen().size()), n + 1);
    EXPECT_EQ(ed->current, 2);
    // Another voice, another movement's settings: nothing.
    dok->SetzeNoten(0, 1, {});
    dok->EinstellungGeaendert(1, -1);
    EXPECT_EQ(gezeigt, 1);
    // Its movement's settings: the words of the note text are taken anew.
    const std::vector<std::string> ohneText = ed->words;
    dok->HoleSatz(0)->noteText = "Hal le lu ja";
    dok->EinstellungGeaendert(0, -1);
    EXPECT_EQ(gezeigt, 2);
    EXPECT_NE(ed->words, ohneText);
    // The current entry is gone: the last one becomes current.
    dok->SetzeNotenAnzahl(0, 0, 2);
    EXPECT_EQ(gezeigt, 3);
    EXPECT_EQ(ed->current, 1);
    // The document goes first (its voices and movement going too): the editor lets go.
    ed->beiAenderung = nullptr;
    dok.reset();
    EXPECT_EQ(ed->document, nullptr);
    EXPECT_EQ(ed->Anzahl(), 0);
}

TEST_F(TextEditorKern, FolgtSaetzenUndStimmen) {
    using A = TEXTEDITOR::Anlass;
    std::vector<A> anlaesse;
    ed->beiAenderung = [&](A a) { anlaesse.push_back(a); };
    ASSERT_TRUE(dok->NeuerSatz(&ui, 1)); // after its movement: nothing
    ed->WechsleStimme(1);
    ed->current = 3;
    ASSERT_TRUE(ed->BlockAnfang());
    // A movement before it and a voice before its voice: it moves along, marks too.
    ASSERT_TRUE(dok->NeuerSatz(&ui, 0));
    EXPECT_EQ(ed->movement, 1);
    ASSERT_TRUE(dok->NeueStimme(&ui, 1, 0));
    EXPECT_EQ(ed->voice, 2);
    EXPECT_EQ(ed->blockStart[2], 3);
    EXPECT_EQ(ed->blockStart[1], -1);
    EXPECT_EQ(ed->current, 3);
    // A voice of another movement: nothing; the voice it shows: back to the first.
    ASSERT_TRUE(dok->NeueStimme(&ui, 0, 0));
    ASSERT_TRUE(dok->LoescheStimme(&ui, 1, 2));
    EXPECT_EQ(ed->voice, 0);
    EXPECT_EQ(ed->current, 0);
    EXPECT_EQ(anlaesse, (std::vector<A>{A::Stimmen, A::Stimmen}));
    // Its movement deleted: gone, once its last voice went.
    ASSERT_TRUE(dok->LoescheSatz(&ui, 1));
    EXPECT_EQ(ed->movement, -1);
    EXPECT_EQ(anlaesse.back(), A::Weg);
    EXPECT_EQ(ed->Anzahl(), 0);
}

TEST_F(TextEditorKern, LetzterEintragGeloeschtLeereStimme) {
    dok->SetzeNoten(0, 1, {NeueNote(ArtC, 0, 7, 4)});
    TEXTEDITOR e(dok.get(), 0, 1, &ui, &ablage);
    e.ZeigeStimme();
    // The single entry is within the first three and cannot be removed by the button.
    EXPECT_FALSE(e.Loeschen());
    dok->SetzeNoten(0, 1, {});
    e.ZeigeStimme();
    EXPECT_EQ(e.ListenZeilenAnzahl(), 0);
    EXPECT_EQ(e.form.entryType, TypNote);
    EXPECT_FALSE(e.KannEinfuegen());
    EXPECT_FALSE(e.KannVeraendern());
    EXPECT_FALSE(e.KannLoeschen());
    EXPECT_EQ(e.WaehleZeile(0), -1);
    e.form.noteNameText = "c";
    e.form.durationText = "4";
    EXPECT_TRUE(e.Anhaengen());
    EXPECT_EQ(dok->HoleNotenAnzahl(0, 1), 1u);
}

TEST_F(TextEditorKern, BlockKopierenUndEinfuegenInAndereStimme) {
    Tippe("4c1\nd1\ne1\nf1\n");
    ed->WaehleZeile(5);
    ASSERT_TRUE(ed->BlockAnfang());
    EXPECT_EQ(ed->blockEnd[0], 5);
    ed->WaehleZeile(ed->ListenPosition(6));
    ASSERT_TRUE(ed->BlockEnde());
    auto zeilen = Zeilen();
    ASSERT_EQ(zeilen.size(), 10u);
    EXPECT_EQ(zeilen[5], Ab);
    EXPECT_EQ(zeilen[6].substr(0, 2), "6 ");
    EXPECT_EQ(zeilen[7].substr(0, 2), "7 ");
    EXPECT_EQ(zeilen[8], Auf);
    EXPECT_EQ(zeilen[9].substr(0, 2), "8 ");
    // Selecting a marker passes on to the next line.
    EXPECT_EQ(ed->WaehleZeile(5), 6);
    EXPECT_EQ(ed->current, 5);
    EXPECT_EQ(ed->WaehleZeile(8), 9);
    EXPECT_EQ(ed->current, 7);

    EXPECT_FALSE(ed->KannBlockEinfuegen());
    ASSERT_TRUE(ed->Kopieren());
    ASSERT_TRUE(HatNotenBlock(&ablage));

    ed->WechsleStimme(1);
    EXPECT_FALSE(ed->KannKopieren()); // voice 2 has its own marks
    ed->WaehleZeile(3);
    ASSERT_TRUE(ed->BlockEinfuegen());
    ASSERT_EQ(Noten(1).size(), 6u);
    EXPECT_EQ(Noten(1)[3], Noten(0)[5]);
    EXPECT_EQ(Noten(1)[4], Noten(0)[6]);
    EXPECT_EQ(ed->blockStart[1], 3);
    EXPECT_EQ(ed->blockEnd[1], 4);
    EXPECT_EQ(ed->current, 3);

    ed->WechsleStimme(0);
    EXPECT_EQ(ed->blockStart[0], 5);
    EXPECT_EQ(ed->blockEnd[0], 6);
}

TEST_F(TextEditorKern, AusschneidenUndInLeereStimmeEinfuegen) {
    Tippe("4c1\nd1\n");
    ed->WaehleZeile(4);
    ed->BlockAnfang();
    ed->WaehleZeile(ed->ListenPosition(5));
    ed->BlockEnde();
    ASSERT_TRUE(ed->Ausschneiden());
    EXPECT_EQ(Noten().size(), 4u);
    EXPECT_EQ(ed->blockStart[0], -1);
    EXPECT_EQ(ed->current, 3); // the block was at the end: the new last entry

    dok->SetzeNoten(0, 2, {});
    ed->WechsleStimme(2);
    EXPECT_FALSE(ed->KannBlockEinfuegen());
    EXPECT_TRUE(ed->KannBlockAnhaengen());
    ASSERT_TRUE(ed->BlockAnhaengen());
    ASSERT_EQ(Noten(2).size(), 2u);
    auto zeilen = Zeilen();
    ASSERT_EQ(zeilen.size(), 4u);
    EXPECT_EQ(zeilen[0], Ab);
    EXPECT_EQ(zeilen[1].substr(0, 18), "1      0/1   c1   ");
    EXPECT_EQ(zeilen[3], Auf);
    EXPECT_EQ(ed->current, 0);
    EXPECT_EQ(ed->WaehleZeile(3), 2); // the end marker closing the list: the last entry
    EXPECT_EQ(ed->current, 1);
    EXPECT_EQ(ed->WaehleZeile(0), 1);
    EXPECT_EQ(ed->current, 0);

    // Cutting the whole voice leaves it empty, the form reset.
    ASSERT_TRUE(ed->Ausschneiden());
    EXPECT_EQ(Noten(2).size(), 0u);
    EXPECT_EQ(ed->ListenZeilenAnzahl(), 0);
    EXPECT_EQ(ed->form.noteNameText, "");
}

TEST_F(TextEditorKern, AbgelehnteZwischenablageLaesstAllesStehen) {
    Tippe("4c1\nd1\n");
    ed->WaehleZeile(4);
    ed->BlockAnfang();
    ablage.verweigert = true;
    EXPECT_FALSE(ed->Ausschneiden());
    EXPECT_EQ(Noten().size(), 6u);
    EXPECT_EQ(ed->blockStart[0], 4);
    EXPECT_FALSE(ablage.inhalt);
    // A block of no entries pastes nothing.
    ablage.verweigert = false;
    SchreibeNotenBlock(&ablage, nullptr, 0);
    EXPECT_FALSE(ed->BlockAnhaengen());
    EXPECT_EQ(Noten().size(), 6u);
}

TEST_F(TextEditorKern, LoeschenZiehtDasBlockendeZurueck) {
    Tippe("4c1\nd1\n");
    ed->WaehleZeile(5);
    ed->BlockAnfang();
    ed->Loeschen();
    EXPECT_EQ(ed->blockStart[0], -1); // the block ran empty
    EXPECT_EQ(ed->blockEnd[0], -1);
}

TEST_F(TextEditorKern, StimmwechselBeiEinerHalben) {
    // Voice 1: entries at 0, 1/4, 1/2; voice 2: at 0, 1/4, 1/2, 3/4.
    Tippe("4c1\nd1\ne1\n");
    auto& zwei = Noten(1);
    for (int i = 0; i < 4; ++i)
        zwei.push_back(NeueNote(ArtG, 0, 7, 4, i == 0 ? 0 : 1, 4));
    ed->WaehleZeile(6);
    ed->WechsleStimme(1);
    EXPECT_EQ(ed->voice, 1);
    EXPECT_EQ(ed->current, 6);
    EXPECT_EQ(Einsatzzeit(zwei, 6), 192);
    // Voice 3 ends before 1/2: its last entry.
    ed->WechsleStimme(2);
    EXPECT_EQ(ed->current, 3);
    // After an append the whole voice counts.
    ed->WechsleStimme(0);
    ed->form.noteNameText = "f1";
    ed->form.offsetNumText = "1";
    ed->form.offsetDenText = "4";
    ed->form.entryType = TypNote;
    ASSERT_TRUE(ed->Anhaengen());
    ed->WechsleStimme(1);
    EXPECT_EQ(ed->current, 7);
}

} // namespace
} // namespace klav
