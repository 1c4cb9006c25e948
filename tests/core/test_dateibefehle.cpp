/*
 * Drives the file commands as the menu would and checks what becomes of the open document, the
 * recent list, the window title and the messages. A command that replaces the document first asks
 * about unsaved changes, then may ask for a file, and only then swaps the document. The tests
 * script both kinds of answer as queues in the recorder d and afterwards read what was asked and
 * proposed. The commands and d refer to each other, because a document's request to be saved under
 * a name goes through d back to the commands. The recent list and the remembered folders live in a
 * test profile.
 */
#include "common/befehlsids.h"
#include "common/einstellungen.h"
#include "common/inifile.h"
#include "common/textids.h"
#include "common/verzeichnisse.h"
#include "midi/lade_midi.h"
#include "musicxml/mxlimport.h"
#include "score/kvd.h"
#include "score/lader.h"
#include "score/verlauf.h"
#include "testumgebung.h"
#include "workspace/dateibefehle.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace klav {
namespace {

// The movements of a saved document.
int satzAnzahl(const std::string& datei) {
    KVD k(nullptr);
    Lade_KVD2(k, nullptr, datei);
    return k.HoleSatzAnzahl();
}

// The recorder with a file dialog: scripted answers, and what each dialog proposed.
class MitDateiDialog : public test::Aufzeichner {
  public:
    std::optional<std::string> FrageDatei(int titelId, const std::string& vorgabe,
                                          bool sichern) override {
        // Noted before the answer is looked up, so cancelled dialogs count in dialoge too.
        dialoge.push_back({titelId, vorgabe, sichern});
        // An empty queue answers like a cancelled dialog, so a test that scripts no file gets a
        // cancel. A queued nullopt does the same, but lets a later dialog still receive a file.
        if (dateien.empty()) return std::nullopt;
        auto d = dateien.front();
        dateien.pop_front();
        return d;
    }
    // Leads the request back to the commands, which then open the dialog through FrageDatei above.
    // Without commands set it answers 0, not the 1 of a successful save.
    int SichernAlsDialog(KVD& dok) override { return befehle ? befehle->SichernAls(dok) : 0; }
    void ZeigeStatus(const std::string& text) override { status = text; }

    struct Dialog {
        int titel;
        std::string vorgabe;
        bool sichern;
    };
    std::vector<Dialog> dialoge;
    std::deque<std::optional<std::string>> dateien;
    // Not owned. It must point to the commands that are in use, so a test with commands of its own
    // has to redirect it.
    DateiBefehle* befehle = nullptr;
    std::string status;
};

class Dateibefehle : public test::Umgebung {
  protected:
    void SetUp() override {
        test::Umgebung::SetUp();
        // Connected before the first document is made, so that a save-as from any document finds
        // its way back.
        d.befehle = &befehle;
        dok = befehle.Erzeuge("", Ladeart::KVD2);
    }
    // A saved document with n movements, closed as the file commands close it.
    std::string stueck(const std::string& name, int n) {
        std::string p = pfad(name);
        // Made without a user interface, so building the piece leaves no messages, titles or
        // dialogs in d for the test to trip over.
        auto k = std::make_unique<KVD>(nullptr);
        for (int s = 0; s < n; ++s)
            k->NeuerSatz(nullptr, s);
        EXPECT_EQ(k->SichernAls(nullptr, p, true), 1);
        // Closing is what enters the name in the recent list, which the recall tests build on. It
        // uses commands of its own, so a callback set on the fixture's commands does not see it.
        DateiBefehle(nullptr).Schliesse(k);
        return p;
    }
    std::string dokumente() const { return profilVerzeichnis() + "/KVD2"; }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // document goes while the commands and the recorder it may report to still exist.
    MitDateiDialog d;
    DateiBefehle befehle{&d, AlleLader()};
    std::unique_ptr<KVD> dok;
};

TEST_F(Dateibefehle, TypUndLadeart) {
    // The type groups commands that share a remembered path: 112 and 124 both open documents and
    // give 0, while the two imports 116 and 117 give 1 and 2.
    EXPECT_EQ(DateiTyp(112), 0);
    EXPECT_EQ(DateiTyp(116), 1);
    EXPECT_EQ(DateiTyp(117), 2);
    EXPECT_EQ(DateiTyp(124), 0);
    EXPECT_EQ(DateiTyp(1900), 3);
    EXPECT_EQ(LadeartFuerDatei("/a/b.MID"), Ladeart::MIDI);
    EXPECT_EQ(LadeartFuerDatei("/a/b.mid"), Ladeart::MIDI);
    EXPECT_EQ(LadeartFuerDatei("/a/b.Mid"), Ladeart::MIDI);
    // Only the ending of the last path component counts, so a folder called a.mid does not turn
    // its content into MIDI. A name without an ending is taken as KVD2.
    EXPECT_EQ(LadeartFuerDatei("/a.mid/b.KVD"), Ladeart::KVD2);
    EXPECT_EQ(LadeartFuerDatei("/a/b"), Ladeart::KVD2);
    EXPECT_EQ(LadeartFuerDatei("/a/b.musicxml"), Ladeart::MusicXML);
    EXPECT_EQ(LadeartFuerDatei("/a/b.MXL"), Ladeart::MusicXML);
}

TEST_F(Dateibefehle, NeinUndAbbruchDesDateidialogsLassenDasDokument) {
    dok->NeuerSatz(&d, 0);
    KVD* alt = dok.get();
    // Nein lets the command go on to the open dialog, and the empty file queue then cancels that.
    // The same pointer and the modified mark show that nothing was dropped in between.
    d.antworten = {Antwort::Nein};
    befehle.Befehl(112, dok);
    EXPECT_EQ(dok.get(), alt);
    EXPECT_TRUE(dok->modified());
    EXPECT_EQ(d.ids(), std::vector<int>{557});
    ASSERT_EQ(d.dialoge.size(), 1u);
    EXPECT_EQ(d.dialoge[0].titel, 518);
    EXPECT_EQ(d.dialoge[0].vorgabe, dokumente() + "/*.KVD");
    // The folder proposed for documents exists by now, though the test did not create it.
    EXPECT_TRUE(std::filesystem::is_directory(dokumente()));
    EXPECT_EQ(befehle.gemerkterPfad(0), dokumente() + "/*.KVD");
}

TEST_F(Dateibefehle, AbbruchDerFrageBeendetDenBefehl) {
    dok->NeuerSatz(&d, 0);
    KVD* alt = dok.get();
    for (int id : {111, 112, 116, 117, 119, 124}) {
        // Set anew for each command, since each question uses up one answer.
        d.antworten = {Antwort::Abbruch};
        befehle.Befehl(id, dok);
        EXPECT_EQ(dok.get(), alt) << id;
    }
    EXPECT_TRUE(d.dialoge.empty());
    EXPECT_TRUE(dok->modified());
}

TEST_F(Dateibefehle, JaSichertErstUndGehtDannWeiter) {
    std::string datei = stueck("zwei.KVD", 2);
    std::string ziel = pfad("erst.KVD");
    dok->NeuerSatz(&d, 0);
    d.antworten = {Antwort::Ja};
    d.dateien = {ziel, datei}; // save as, then the open dialog
    befehle.Befehl(112, dok);
    ASSERT_EQ(d.dialoge.size(), 2u);
    EXPECT_EQ(d.dialoge[0].titel, 521);
    EXPECT_TRUE(d.dialoge[0].sichern);
    EXPECT_EQ(d.dialoge[1].titel, 518);
    EXPECT_EQ(dok->fileName(), datei);
    EXPECT_EQ(dok->HoleSatzAnzahl(), 2);
    // The old document had one movement and the opened one has two, so this count shows that the
    // old one went into ziel.
    EXPECT_EQ(satzAnzahl(ziel), 1);
}

TEST_F(Dateibefehle, JaOhneSichernBehaeltDasDokument) {
    dok->NeuerSatz(&d, 0);
    KVD* alt = dok.get();
    // One Ja for each of the two commands. The first meets a cancelled save-as, the second a path
    // in a folder that does not exist.
    d.antworten = {Antwort::Ja, Antwort::Ja};
    d.dateien = {std::nullopt, pfad("fehlt/nicht/da.KVD")};
    befehle.Befehl(112, dok); // save-as cancelled
    befehle.Befehl(111, dok); // the save fails
    EXPECT_EQ(dok.get(), alt);
    EXPECT_TRUE(dok->modified());
    EXPECT_EQ(d.dialoge.size(), 2u); // no open dialog followed
    // 557 is the question about unsaved changes, asked twice. 558 comes only from the failed save;
    // the cancelled one stays silent.
    EXPECT_EQ(d.ids(), (std::vector<int>{557, 557, 558}));
}

TEST_F(Dateibefehle, GemerktePfadeJeTyp) {
    std::filesystem::create_directories(pfad("woanders"));
    std::string datei = stueck("woanders/s.kvd", 1);
    // The first dialog opens a file and the three after it are cancelled, so those only show what
    // is proposed.
    d.dateien = {datei, std::nullopt, std::nullopt, std::nullopt};
    befehle.Befehl(112, dok);
    EXPECT_EQ(befehle.gemerkterPfad(0), datei);
    befehle.Befehl(112, dok);
    befehle.Befehl(116, dok);
    befehle.Befehl(117, dok);
    ASSERT_EQ(d.dialoge.size(), 4u);
    // The file opened is remembered with its full path, but the next open dialog proposes its
    // folder with the pattern in place of the name. The imports below keep to their own IMPEXP
    // folder, because the path is remembered by type.
    EXPECT_EQ(d.dialoge[1].vorgabe, pfad("woanders/*.KVD"));
    EXPECT_EQ(d.dialoge[2].titel, 519);
    EXPECT_EQ(d.dialoge[2].vorgabe, profilVerzeichnis() + "/IMPEXP/*.KVD");
    EXPECT_EQ(d.dialoge[3].titel, 520);
    EXPECT_EQ(d.dialoge[3].vorgabe, profilVerzeichnis() + "/IMPEXP/*.MID");
}

TEST_F(Dateibefehle, SichernAlsSchlaegtDenLetztenNamenVor) {
    std::string ziel = pfad("neu.KVD");
    d.dateien = {ziel, std::nullopt};
    befehle.Befehl(114, dok);
    befehle.Befehl(114, dok);
    ASSERT_EQ(d.dialoge.size(), 2u);
    EXPECT_EQ(d.dialoge[0].titel, 521);
    EXPECT_EQ(d.dialoge[0].vorgabe, dokumente() + "/*.KVD");
    // Unlike opening, saving proposes the full former name and not a pattern.
    EXPECT_EQ(d.dialoge[1].vorgabe, ziel);
    EXPECT_EQ(dok->fileName(), ziel);
    EXPECT_TRUE(std::filesystem::exists(ziel));
    EXPECT_EQ(d.titel, "Klavaro - " + ziel);
}

TEST_F(Dateibefehle, SichernOhneNamenUndAbbruchBleibtVeraendert) {
    dok->NeuerSatz(&d, 0);
    // The document has no name yet, so plain saving turns into save-as. No file is scripted, which
    // makes it a cancel: still modified, and no message.
    befehle.Befehl(113, dok);
    ASSERT_EQ(d.dialoge.size(), 1u);
    EXPECT_TRUE(dok->modified());
    EXPECT_TRUE(d.meldungen.empty());
    // A failed save as shows one message and keeps the name and the modified mark.
    d.dateien = {pfad("fehlt/da.KVD")};
    befehle.Befehl(114, dok);
    EXPECT_EQ(d.ids(), (std::vector<int>{558}));
    // 1 means that the document still has its default name; the path that failed has not been
    // taken over.
    EXPECT_EQ(dok->StandardDateiName(), 1);
    EXPECT_EQ(d.titel, "Klavaro - Keinname.Kvd");
    EXPECT_TRUE(dok->modified());
}

TEST_F(Dateibefehle, RecallOeffnetDenGezeigtenEintrag) {
    std::string a = stueck("a.KVD", 1), b = stueck("b.KVD", 2), c = stueck("c.KVD", 3);
    RECALL r;
    HoleIniRecall(&d, r);
    ASSERT_EQ(r.count(), 3);
    // The piece closed last stands first, so the list reads c, b, a.
    ASSERT_EQ(r.eintrag(1), b);
    // The recall ids count on from 124, which is entry 0. Here 125 opens entry 1, which is b, and
    // the unnamed document closed for it does not enter the list.
    befehle.Befehl(125, dok);
    EXPECT_EQ(dok->fileName(), b);
    EXPECT_EQ(dok->HoleSatzAnzahl(), 2);
    // The entry shown in place 3 is opened, though closing b moves b to the top.
    befehle.Befehl(126, dok);
    EXPECT_EQ(dok->fileName(), a);
    HoleIniRecall(&d, r);
    // From c, b, a the closing of b makes b, c, a. Opening a does not move it; it would move up
    // when it is closed.
    EXPECT_EQ(r.eintrag(0), b);
    EXPECT_EQ(r.eintrag(1), c);
    EXPECT_EQ(r.eintrag(2), a);
    befehle.Befehl(128, dok); // an entry the list does not have
    EXPECT_EQ(dok->fileName(), a);
    // A vanished file is reported and leaves the open document.
    std::filesystem::remove(c);
    KVD* offen = dok.get();
    // Entry 1 is now c, whose file has just been removed. The document a must still be open
    // afterwards, so the missing file has to be noticed before a is given up.
    befehle.Befehl(125, dok);
    EXPECT_EQ(d.ids(), std::vector<int>{502});
    EXPECT_EQ(dok.get(), offen);
    EXPECT_EQ(dok->fileName(), a);
    EXPECT_EQ(d.titel, "Klavaro - " + a);
}

TEST_F(Dateibefehle, SchliessenMerktDenNamenVorDenFenstern) {
    std::vector<std::string> gesehen;
    // Runs while the document can still be read and notes its name with the top of the recent list
    // at that moment. That makes the order of the two steps visible.
    befehle.SetzeVorDemSchliessen([&](KVD& k) {
        RECALL r;
        HoleIniRecall(&d, r);
        gesehen.push_back(k.fileName() + "|" + (r.count() ? r.eintrag(0) : ""));
    });
    befehle.Befehl(111, dok); // the unnamed document does not enter the list
    EXPECT_TRUE(d.recallMenu.empty());
    std::string a = stueck("a.KVD", 1);
    befehle.Ersetze(dok, a, Ladeart::KVD2);
    befehle.Befehl(111, dok); // closing a: the list first, then its windows
    // The first closing finds an empty list. The second is again an unnamed document, but stueck
    // has put a on the list by then. The third is a itself, already listed when the callback runs.
    EXPECT_EQ(gesehen,
              (std::vector<std::string>{"Keinname.Kvd|", "Keinname.Kvd|" + a, a + "|" + a}));
    EXPECT_EQ(d.recallMenu, std::vector<std::string>{a});
    // A dropped MIDI file goes through the loader handed in.
    std::string b = stueck("b.KVD", 2);
    befehle.Ersetze(dok, b, Ladeart::KVD2);
    befehle.Ersetze(dok, pfad("fehlt.mid"), Ladeart::MIDI);
    RECALL r;
    HoleIniRecall(&d, r);
    EXPECT_EQ(r.eintrag(0), b);
    EXPECT_EQ(d.ids(), std::vector<int>{502});
}

TEST_F(Dateibefehle, AufnahmeWirdImportiertUndGeloescht) {
    std::string temp = profilVerzeichnis() + "/TEMP";
    std::filesystem::create_directories(temp);
    // Just four bytes, which is no complete MIDI file. The command must delete the recording all
    // the same and leave a document open.
    test::SchreibeDatei(temp + "/kv-play.mid", {'M', 'T', 'h', 'd'});
    befehle.Befehl(119, dok);
    EXPECT_FALSE(std::filesystem::exists(temp + "/kv-play.mid"));
    ASSERT_TRUE(dok);
}

// Every kind of import is a piece without a file: unsaved until it is saved, so that
// no command that replaces it drops it without asking, and undo never makes it "saved".
TEST_F(Dateibefehle, EinImportIstUngesichert) {
    const std::string temp = profilVerzeichnis() + "/TEMP";
    std::filesystem::create_directories(temp);
    const std::vector<uint8_t> midi = {0x4d, 0x54, 0x68, 0x64, 0,    0,    0,    6,    0,
                                       0,    0,    1,    0,    0x60, 0x4d, 0x54, 0x72, 0x6b,
                                       0,    0,    0,    0x0c, 0x00, 0x90, 0x3c, 0x40, 0x60,
                                       0x90, 0x3c, 0x00, 0x00, 0xff, 0x2f, 0x00};
    const std::string xml =
        "<?xml version=\"1.0\"?><score-partwise version=\"4.0\"><part-list>"
        "<score-part id=\"P1\"><part-name>A</part-name></score-part></part-list>"
        "<part id=\"P1\"><measure number=\"1\"><attributes><divisions>1</divisions>"
        "</attributes><note><pitch><step>C</step><octave>4</octave></pitch>"
        "<duration>4</duration><type>whole</type></note></measure></part></score-partwise>";
    struct Fall {
        int befehl;
        std::string datei;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Fall> faelle = {
        {117, pfad("lied.mid"), midi},
        {cmd::ImportMusicXml, pfad("lied.musicxml"), {xml.begin(), xml.end()}},
        {119, temp + "/kv-play.mid", midi},
    };
    // Gives the recall command further down a file to open, and serves at the end as the document
    // that is opened rather than imported.
    std::string recall = stueck("alt.KVD", 1);
    DateiBefehle alle{&d, LaderAllerFormate()};
    // The save-as dialogs must reach these commands from now on, not those of the fixture.
    d.befehle = &alle;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.befehl);
        // Written again in each pass, as command 119 deletes its source after the import.
        test::SchreibeDatei(f.datei, f.bytes);
        d.meldungen.clear();
        d.dateien = {f.datei};
        alle.Befehl(f.befehl, dok);
        ASSERT_EQ(dok->HoleSatzAnzahl(), 1);
        EXPECT_TRUE(dok->modified());
        EXPECT_EQ(dok->StandardDateiName(), 1);
        EXPECT_TRUE(d.timer.count(AutoSicherungsTimer)) << "auto-save is on by default";

        // An edit undone goes back to the import, which still is no file.
        dok->NeueStimme(&d, 0, 1);
        // Closes the edit as one step of the history, so that the undo in the next line has
        // exactly this step to take back.
        SchliesseSchritt(dok.get(), txt::SchrittAenderung);
        ASSERT_TRUE(WendeVerlauf(dok.get(), true));
        EXPECT_TRUE(dok->modified());

        // A recent file asks first; cancelled, the import stays.
        KVD* import = dok.get();
        d.antworten = {Antwort::Abbruch};
        alle.Befehl(cmd::Recall1, dok);
        EXPECT_EQ(dok.get(), import);
        EXPECT_EQ(d.meldungen.back().id, txt::NichtGesichert);

        // Saved, it is a document like any other.
        d.dateien = {pfad("import.KVD")};
        alle.Befehl(cmd::SichernAls, dok);
        EXPECT_FALSE(dok->modified());
        std::filesystem::remove(pfad("import.KVD"));
        // The saved document is not modified, so it can be replaced without a question and the
        // next pass starts from an empty one.
        alle.Befehl(cmd::Neu, dok);
    }
    // Opening a document is no import: it is as its file is.
    d.dateien = {recall};
    alle.Befehl(cmd::Laden, dok);
    EXPECT_EQ(dok->fileName(), recall);
    EXPECT_FALSE(dok->modified());
    alle.Schliesse(dok); // it reports to alle's title and timer
}

// The status line tells of the save until the next change makes it out of date.
TEST_F(Dateibefehle, StatuszeileBisZurNaechstenAenderung) {
    d.dateien = {pfad("a.KVD")};
    befehle.Befehl(cmd::SichernAls, dok);
    // rfind with position 0 can match only at the very start, so this tests the beginning of the
    // text and leaves the rest open.
    EXPECT_EQ(d.status.rfind("Dokument gesichert: ", 0), 0u) << d.status;
    dok->SetzeSatzOffen(0, true); // showing is no change
    dok->NeuerSatz(&d, 0);
    dok->SetzeSatzOffen(0, true);
    EXPECT_EQ(d.status, "");
    befehle.Befehl(cmd::Sichern, dok);
    EXPECT_EQ(d.status.rfind("Dokument gesichert: ", 0), 0u) << d.status;
    const std::string gesichert = d.status;
    dok->SetzeSatzOffen(0, false);
    EXPECT_EQ(d.status, gesichert);
    struct Aenderung {
        const char* name;
        std::function<void(KVD&)> tue;
    };
    // The changes build on each other and must keep this order: the voice added first is the one
    // that gets notes and a name, and it is removed before its movement goes.
    for (const Aenderung& a : std::vector<Aenderung>{
             {"Stimme", [&](KVD& k) { k.NeueStimme(&d, 0, 0); }},
             {"Noten", [&](KVD& k) { k.SetzeNotenAnzahl(0, 0, 1); }},
             {"Name", [&](KVD& k) { k.SetzeStimmenName(0, 0, "Alt"); }},
             {"Titel", [&](KVD& k) { k.SetzeTitel("Lied"); }},
             {"Einstellung", [&](KVD& k) { k.EinstellungGeaendert(0, -1); }},
             {"Stimme weg", [&](KVD& k) { k.LoescheStimme(&d, 0, 0); }},
             {"Satz weg", [&](KVD& k) { k.LoescheSatz(&d, 0); }},
         }) {
        // Put back by hand, because the change before has cleared it; otherwise the later changes
        // would pass without doing anything.
        d.status = gesichert;
        a.tue(*dok);
        EXPECT_EQ(d.status, "") << a.name;
    }
}

TEST_F(Dateibefehle, UnbekannteIdsTunNichts) {
    KVD* alt = dok.get();
    // Ids that are submenu headings, belong to other areas or do not exist. None may touch the
    // document, ask a question or open a dialog.
    for (int id : {110, 115, 118, 120, 123, 129, 0})
        befehle.Befehl(id, dok);
    EXPECT_EQ(dok.get(), alt);
    EXPECT_TRUE(d.meldungen.empty());
    EXPECT_TRUE(d.dialoge.empty());
}

} // namespace
} // namespace klav
