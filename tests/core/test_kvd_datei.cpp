/*
 * Checks loading and saving of .kvd documents against exact bytes, reported message numbers and
 * the state of the document afterwards. Most tests build a file image with the test helpers, write
 * it to the test directory or hand it over in memory, load it into a KVD and look at the model.
 * The saving tests go on to the file system: backup, permissions, links, a FIFO and failing
 * writes. Messages collect in the shared recorder ui, so a test with several stages clears them in
 * between, and queued answers must be in place before the call that asks.
 */
#include "common/einstellungen.h"
#include "common/inifile.h"
#include "common/textids.h"
#include "score/kvd.h"
#include "score/lader.h"
#include "score/quelle.h"
#include "testumgebung.h"
#include "unabhaengiger_schreiber.h"
#include "workspace/dateibefehle.h"
#include "workspace/fenstertitel.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace klav {
namespace {

using test::LiesDatei;
using test::SchreibeDatei;

class DateiFormat : public test::Umgebung {};

// The smallest file is 6 bytes of identifier, a fixed block of 2559 and the 8 bytes of spacing at
// the end: 6 + 2559 + 8 = 2573. Without movements there are no texts in the trailer.
TEST_F(DateiFormat, LeeresDokumentHat2573Bytes) {
    {
        KVD dok(&ui);
        ASSERT_EQ(dok.SichernAls(&ui, pfad("leer.kvd"), true), 1);
    }
    auto bytes = LiesDatei(pfad("leer.kvd"));
    ASSERT_EQ(bytes.size(), 2573u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "KVD020");
    FensterTitel titel(&ui); // outlives the document it listens to
    KVD wieder(&ui);
    // Attached before the load, so the title checked at the end shows that loading passes the file
    // name on to the listener.
    wieder.MeldeAn(&titel);
    Lade_KVD2(wieder, &ui, pfad("leer.kvd"));
    EXPECT_EQ(wieder.HoleSatzAnzahl(), 0);
    EXPECT_TRUE(ui.meldungen.empty());
    EXPECT_EQ(wieder.fileName(), pfad("leer.kvd"));
    EXPECT_EQ(ui.titel, "Klavaro - " + pfad("leer.kvd"));
}

TEST_F(DateiFormat, FremdeDateiBleibtBeimSpeichernByteGleich) {
    // The image comes from the test helper, not from KVD's own save, so a mistake that loading and
    // saving share would still show in the byte comparison at the end.
    auto bild = test::Schreibe(test::Beispiel());
    SchreibeDatei(pfad("fremd.kvd"), bild);
    {
        KVD dok(&ui);
        Lade_KVD2(dok, &ui, pfad("fremd.kvd"));
        EXPECT_TRUE(ui.meldungen.empty());
        ASSERT_EQ(dok.HoleSatzAnzahl(), 2);
        EXPECT_EQ(dok.piece.title(), "Sonate in F");
        EXPECT_EQ(dok.piece.elemskip(), 350);
        EXPECT_EQ(dok.HoleStimmenAnzahl(1), 3);
        const STIMME* st = dok.HoleStimme(0, 1);
        ASSERT_NE(st, nullptr);
        EXPECT_EQ(st->name(), "Baß");
        EXPECT_EQ(st->transpose(), -3);
        ASSERT_EQ(st->noten.size(), 9u);
        EXPECT_EQ(st->noten[0].clefOctave(), -1);
        EXPECT_EQ(st->noten[1].keyAccidentals(), -2);
        EXPECT_EQ(st->noten[4].accidental(), -1);
        EXPECT_EQ(st->noten[7].firstWord(), 300u);
        EXPECT_EQ(dok.HoleNotenAnzahl(1, 2), 0u);
        ASSERT_TRUE(dok.HoleSatz(0)->noteText);
        EXPECT_EQ(*dok.HoleSatz(0)->noteText, "Ky-ri-e e-lei-son");
        // A missing text and an empty one are different things. A stored length of 0 loads as no
        // text, while a length of 1, the terminator alone, loads as an empty string. Merging the
        // two would change the saved bytes.
        EXPECT_FALSE(dok.HoleSatz(1)->noteText);
        ASSERT_TRUE(dok.HoleSatz(1)->verseText);
        EXPECT_EQ(*dok.HoleSatz(1)->verseText, "");
        ASSERT_EQ(dok.SichernAls(&ui, pfad("kopie.kvd"), true), 1);
    }
    EXPECT_EQ(LiesDatei(pfad("kopie.kvd")), bild);
}

// A file may stop before the trailer without a message; the texts are then absent and the spacing
// is 0.
TEST_F(DateiFormat, DateiOhneAnhangUndUngueltigerAbstand) {
    auto d = test::Beispiel();
    d.mitAnhang = false;
    SchreibeDatei(pfad("ohne.kvd"), test::Schreibe(d));
    {
        KVD dok(&ui);
        Lade_KVD2(dok, &ui, pfad("ohne.kvd"));
        EXPECT_TRUE(ui.meldungen.empty());
        EXPECT_EQ(dok.HoleSatzAnzahl(), 2);
        EXPECT_FALSE(dok.HoleSatz(0)->noteText);
        EXPECT_FALSE(dok.HoleSatz(1)->verseText);
        EXPECT_EQ(dok.piece.elemskipFixed(), 0);
        EXPECT_EQ(dok.piece.elemskip(), 0);
    }
    d = test::Beispiel();
    // 2 is not a valid value here. The loader drops the flag and the spacing together, so elemskip
    // reads 0 although the example carries 350, and it does so silently.
    d.elemskipFixed = 2;
    SchreibeDatei(pfad("zwei.kvd"), test::Schreibe(d));
    KVD dok(&ui);
    Lade_KVD2(dok, &ui, pfad("zwei.kvd"));
    EXPECT_EQ(dok.piece.elemskipFixed(), 0);
    EXPECT_EQ(dok.piece.elemskip(), 0);
    EXPECT_TRUE(ui.meldungen.empty());
}

TEST_F(DateiFormat, FalscheKennungUndFehlendeDatei) {
    // The right letters with another version number are refused with 515 before anything enters
    // the model.
    SchreibeDatei(pfad("alt.kvd"), {'K', 'V', 'D', '0', '1', '1', 0, 0});
    {
        KVD dok(&ui);
        Lade_KVD2(dok, &ui, pfad("alt.kvd"));
        EXPECT_EQ(ui.ids(), std::vector<int>{515});
        EXPECT_EQ(ui.meldungen[0].symbol, Symbol::Fehler);
        EXPECT_EQ(dok.HoleSatzAnzahl(), 0);
    }
    ui.meldungen.clear();
    KVD dok(&ui);
    Lade_KVD2(dok, &ui, pfad("gibtsnicht.kvd"));
    ASSERT_EQ(ui.ids(), std::vector<int>{502});
    EXPECT_EQ(ui.meldungen[0].text, pfad("gibtsnicht.kvd") + " nicht gefunden!");
    // A failed load does not take over the path: the document still counts as having its default
    // name.
    EXPECT_EQ(dok.StandardDateiName(), 1);
}

// Every truncation: no crash, one 509 at most, and a consistent model.
TEST_F(DateiFormat, BeschaedigteDateienLadenOhneAbsturz) {
    auto bild = test::Schreibe(test::Beispiel());
    // Runs from the empty file up to one byte short of the whole. Reading from memory avoids
    // writing a file for each length.
    for (std::size_t laenge = 0; laenge < bild.size(); ++laenge) {
        test::Aufzeichner stumm;
        KVD dok(nullptr);
        SpeicherQuelle q(bild.data(), laenge);
        LadeKVD2Daten(dok, &stumm, q);
        // At most one rather than exactly one, because a cut right before the trailer gives a
        // valid file and no message.
        ASSERT_LE(stumm.meldungen.size(), 1u) << laenge;
        for (int s = 0; s < dok.HoleSatzAnzahl(); ++s)
            for (int v = 0; v < dok.HoleStimmenAnzahl(s); ++v)
                ASSERT_NE(dok.HoleNoten(s, v), nullptr);
    }
}

TEST_F(DateiFormat, VerfaelschteBytesLadenOhneAbsturz) {
    auto bild = test::Schreibe(test::Beispiel());
    for (std::size_t i = 0; i < bild.size(); i += 3) {
        // A fresh copy each time, so exactly one byte is wrong per load. The XOR with a nonzero
        // value guarantees that the byte really changes.
        auto kaputt = bild;
        kaputt[i] ^= 0xA5;
        KVD dok(nullptr);
        SpeicherQuelle q(kaputt.data(), kaputt.size());
        test::Aufzeichner stumm;
        LadeKVD2Daten(dok, &stumm, q);
        ASSERT_LE(stumm.meldungen.size(), 1u) << i;
    }
}

TEST_F(DateiFormat, AbgeschnitteneDateiMeldet509UndBehaeltVollstaendigeEintraege) {
    auto bild = test::Schreibe(test::Beispiel());
    // Cut inside the entries of the second voice of the first movement.
    std::size_t schnitt = 6 + 2559 + 2423 + 415 + 9 * 7 + 415 + 3 * 7 + 4;
    // The cut falls at byte 5906, 4 bytes into the 7-byte fourth entry of the second voice. That
    // partial entry is dropped, which leaves the 3 whole ones, and the first voice keeps all 9.
    SchreibeDatei(pfad("kurz.kvd"), {bild.begin(), bild.begin() + schnitt});
    KVD dok(&ui);
    Lade_KVD2(dok, &ui, pfad("kurz.kvd"));
    EXPECT_EQ(ui.ids(), std::vector<int>{509});
    ASSERT_EQ(dok.HoleSatzAnzahl(), 1);
    ASSERT_EQ(dok.HoleStimmenAnzahl(0), 2);
    EXPECT_EQ(dok.HoleNotenAnzahl(0, 0), 9u);
    EXPECT_EQ(dok.HoleNotenAnzahl(0, 1), 3u);
}

// The trailer may be missing as a whole; a file that ends inside it is damaged:
// 509, and the texts before the cut stay.
TEST_F(DateiFormat, ImAnhangAbgeschnitteneDateiMeldet509) {
    const auto bild = test::Schreibe(test::Beispiel());
    // From the end: the spacing (8), movement 2's verse text (4 + 1) and empty note
    // text (4), movement 1's verse text (4 + 1) and note text (4 + 18).
    const std::size_t ende = bild.size() - 8;
    // In order: before the single byte of movement 2's verse text, before that text's length, in
    // the middle of the note text's length, before that length, and right after movement 1's note
    // text. The last is the earliest cut, so movement 1's note text is complete in all five.
    const std::vector<std::size_t> schnitte = {ende - 1, ende - 5, ende - 7, ende - 9, ende - 14};
    for (std::size_t schnitt : schnitte) {
        ui.meldungen.clear();
        SchreibeDatei(pfad("kurz.kvd"), {bild.begin(), bild.begin() + static_cast<long>(schnitt)});
        KVD dok(&ui);
        Lade_KVD2(dok, &ui, pfad("kurz.kvd"));
        EXPECT_EQ(ui.ids(), std::vector<int>{509}) << schnitt;
        ASSERT_EQ(dok.HoleSatzAnzahl(), 2);
        ASSERT_TRUE(dok.HoleSatz(0)->noteText) << schnitt;
        EXPECT_EQ(*dok.HoleSatz(0)->noteText, "Ky-ri-e e-lei-son");
        EXPECT_EQ(dok.HoleNotenAnzahl(1, 1), 9u);
    }
}

TEST_F(DateiFormat, RiesigeAnzahlWirdNichtAngelegt) {
    auto d = test::Beispiel();
    auto bild = test::Schreibe(d);
    // noteCount of the first voice says four billion entries.
    std::size_t stelle = 6 + 2559 + 2423 + 407;
    // All four bytes set give 4294967295 entries, about 30 GB at 7 bytes each. The count must be
    // held against the bytes really present before memory is reserved for it.
    for (int i = 0; i < 4; ++i)
        bild[stelle + i] = 0xFF;
    KVD dok(nullptr);
    SpeicherQuelle q(bild.data(), bild.size());
    LadeKVD2Daten(dok, &ui, q);
    EXPECT_EQ(ui.ids(), std::vector<int>{509});
    // Whatever is kept must have fitted into the file at 7 bytes an entry.
    EXPECT_LE(dok.HoleNotenAnzahl(0, 0) * 7, bild.size());
}

TEST_F(DateiFormat, SichernMachtSicherungskopieUndBehaeltRechte) {
    KVD dok(&ui);
    dok.NeuerSatz(&ui, 0);
    ASSERT_EQ(dok.SichernAls(&ui, pfad("stueck.kvd"), true), 1);
    auto erste = LiesDatei(pfad("stueck.kvd"));
    // A mode set by hand, so that the check after the next save can tell whether the replaced file
    // inherited it.
    ASSERT_EQ(::chmod(pfad("stueck.kvd").c_str(), 0640), 0);
    dok.NeueStimme(&ui, 0, 0);
    EXPECT_EQ(dok.modified(), 1);
    ASSERT_EQ(dok.Sichern(true), 1);
    EXPECT_EQ(dok.modified(), 0);
    EXPECT_EQ(LiesDatei(pfad("stueck.BAK")), erste);
    EXPECT_NE(LiesDatei(pfad("stueck.kvd")), erste);
    struct stat st {};
    ASSERT_EQ(::stat(pfad("stueck.kvd").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Nothing but the document and its backup is left in the directory.
    int dateien = 0;
    // Looks only at the top level of the test directory and counts regular files; a leftover
    // temporary file would make it 3.
    for (auto& e : std::filesystem::directory_iterator(basis))
        dateien += e.is_regular_file();
    EXPECT_EQ(dateien, 2);

    SICHERN ohne = SICHERN::Standard();
    ohne.setMakeBackup(0);
    ASSERT_EQ(SchreibeIniSichern(&ui, ohne), 1);
    // The backup from the first save has to go, or its presence later would prove nothing about
    // the second.
    std::filesystem::remove(pfad("stueck.BAK"));
    dok.SetzeVeraendert();
    // The save command follows the setting as the profile has it now.
    ASSERT_EQ(SpeichereDokument(dok, &ui), 1);
    EXPECT_FALSE(std::filesystem::exists(pfad("stueck.BAK")));
}

TEST_F(DateiFormat, SichernUeberVerweisErsetztDasZiel) {
    KVD dok(&ui);
    ASSERT_EQ(dok.SichernAls(&ui, pfad("ziel.kvd"), true), 1);
    std::filesystem::create_symlink(pfad("ziel.kvd"), pfad("verweis.kvd"));
    KVD ueber(&ui);
    Lade_KVD2(ueber, &ui, pfad("verweis.kvd"));
    ueber.NeuerSatz(&ui, 0);
    ASSERT_EQ(ueber.Sichern(true), 1);
    EXPECT_TRUE(std::filesystem::is_symlink(pfad("verweis.kvd")));
    // One empty movement adds its 2423-byte block and two text lengths of 4 bytes: 5004 in all.
    // Had the save replaced the link itself, the target would still have 2573 bytes.
    EXPECT_EQ(LiesDatei(pfad("ziel.kvd")).size(), 2573u + 2423 + 8);
}

TEST_F(DateiFormat, UeberschreibenAbgelehnt) {
    SchreibeDatei(pfad("da.kvd"), {'x'});
    KVD dok(&ui);
    ui.antworten.push_back(Antwort::Nein);
    // Declining returns 1, as a success does; 0 is left for saves that failed. That nothing was
    // saved shows in the untouched file and the default name.
    EXPECT_EQ(dok.SichernAls(&ui, pfad("da.kvd"), true), 1);
    EXPECT_EQ(ui.ids(), std::vector<int>{500});
    EXPECT_EQ(ui.meldungen[0].knoepfe, Knoepfe::JaNein);
    EXPECT_EQ(LiesDatei(pfad("da.kvd")), std::vector<uint8_t>{'x'});
    EXPECT_EQ(dok.StandardDateiName(), 1);
}

// A save that fails halfway (here: the file size limit, as a full disk would) keeps
// the previous file byte for byte and the document modified. Runs in a child so
// the limit does not touch the test program.
TEST_F(DateiFormat, FehlschlagBeimSchreibenBehaeltAlteDatei) {
    {
        KVD dok(&ui);
        dok.NeuerSatz(&ui, 0);
        ASSERT_EQ(dok.SichernAls(&ui, pfad("wert.kvd"), true), 1);
    }
    auto vorher = LiesDatei(pfad("wert.kvd"));
    SICHERN ohne = SICHERN::Standard();
    // With the backup off, the document is the only file that may remain, which the count at the
    // end relies on.
    ohne.setMakeBackup(0);
    ASSERT_EQ(SchreibeIniSichern(&ui, ohne), 1);

    pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        test::Aufzeichner stumm;
        KVD dok(&stumm);
        Lade_KVD2(dok, &stumm, pfad("wert.kvd"));
        // 20 voices at 415 bytes each come to 8300 bytes, which alone exceeds the limit of 8000
        // set below, so the write is bound to fail partway.
        for (int v = 0; v < 20; ++v)
            dok.NeueStimme(&stumm, 0, v);
        // By default this signal ends the process at the limit. Ignored, it lets the write return
        // an error that the save can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit grenze{8000, 8000};
        ::setrlimit(RLIMIT_FSIZE, &grenze);
        int ergebnis = SpeichereDokument(dok, &stumm);
        // Checks made in the child would not reach the parent's test result, so the outcome
        // travels in the exit status.
        bool gut = ergebnis == 0 && dok.modified() == 1 && stumm.ids() == std::vector<int>({558});
        ::_exit(gut ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(LiesDatei(pfad("wert.kvd")), vorher);
    int dateien = 0;
    for (auto& e : std::filesystem::directory_iterator(basis))
        dateien += e.is_regular_file();
    EXPECT_EQ(dateien, 1) << "the temporary file was left behind";
}

// No temporary file can be made (the directory is gone): one message, from the save
// itself, like every other failed save; the save command adds none.
TEST_F(DateiFormat, OhneTemporaereDateiEineMeldung) {
    KVD dok(&ui);
    dok.NeuerSatz(&ui, 0);
    EXPECT_EQ(dok.SichernAls(&ui, pfad("weg/stueck.kvd"), true), 0);
    EXPECT_EQ(ui.ids(), (std::vector<int>{558}));
    EXPECT_EQ(dok.StandardDateiName(), 1) << "the name it could not write is not taken";
    EXPECT_EQ(dok.modified(), 1);

    // Second half: the document now has a name and was saved once, then its directory disappears.
    // The failed save must keep both that name and the modified mark.
    std::filesystem::create_directory(pfad("weg"));
    ASSERT_EQ(dok.SichernAls(&ui, pfad("weg/stueck.kvd"), true), 1);
    dok.NeuerSatz(&ui, 1);
    std::filesystem::remove_all(pfad("weg"));
    ui.meldungen.clear();
    EXPECT_EQ(SpeichereDokument(dok, &ui), 0);
    EXPECT_EQ(ui.ids(), (std::vector<int>{558}));
    EXPECT_EQ(dok.fileName(), pfad("weg/stueck.kvd"));
    EXPECT_EQ(dok.modified(), 1);
}

// The target of a save as is looked at, not opened: a FIFO there is a file that
// exists (the question, and No keeps it), never a read that blocks.
TEST_F(DateiFormat, SichernAlsAufEinenFifoBlockiertNicht) {
    const std::string fifo = pfad("rohr.kvd");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    KVD dok(&ui);
    dok.NeuerSatz(&ui, 0);
    // The answer must be queued first. Opening a FIFO without a writer would block, so a wrong
    // implementation shows up here as a test that hangs.
    ui.antworten.push_back(Antwort::Nein);
    EXPECT_EQ(dok.SichernAls(&ui, fifo, true), 1);
    EXPECT_EQ(ui.ids(), (std::vector<int>{txt::DateiExistiert}));
    EXPECT_EQ(dok.StandardDateiName(), 1);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST_F(DateiFormat, AutomatischesSichern) {
    AutoSicherung zeitgeber(&ui);
    KVD dok(&ui);
    // The timer listens to the document, so it has to be attached before the first change, which
    // starts it.
    dok.MeldeAn(&zeitgeber);
    dok.NeuerSatz(&ui, 0);
    ASSERT_EQ(ui.timer.count(AutoSicherungsTimer), 1u);
    // 15 minutes in milliseconds, 900000.
    EXPECT_EQ(ui.timer[AutoSicherungsTimer], 15u * 60000u);

    // Declined: the timer runs again with the full period.
    ui.antworten.push_back(Antwort::Nein);
    AutoSichern(dok, &ui);
    EXPECT_EQ(ui.ids(), std::vector<int>{557});
    EXPECT_EQ(ui.timer.count(AutoSicherungsTimer), 1u);
    EXPECT_EQ(dok.modified(), 1);

    // Accepted with the default name: the save-as dialog, here one that saves nothing.
    ui.meldungen.clear();
    // No answer is queued, and the recorder then agrees. The save-as dialog has no path yet, so
    // the document stays modified.
    AutoSichern(dok, &ui);
    EXPECT_EQ(ui.ids(), (std::vector<int>{557}));
    EXPECT_EQ(dok.modified(), 1);

    ui.meldungen.clear();
    // With a path for the dialog the save succeeds, which clears the modified mark and stops the
    // timer.
    ui.sichernAlsPfad = pfad("auto.kvd");
    AutoSichern(dok, &ui);
    EXPECT_EQ(ui.ids(), std::vector<int>{557});
    EXPECT_EQ(dok.modified(), 0);
    EXPECT_EQ(ui.timer.count(AutoSicherungsTimer), 0u);
    EXPECT_TRUE(std::filesystem::exists(pfad("auto.kvd")));

    // Nothing changed: the timer only stops.
    ui.meldungen.clear();
    // Started by hand, because the successful save has already removed it and there would be
    // nothing left to stop.
    ui.StarteTimer(AutoSicherungsTimer, 1);
    AutoSichern(dok, &ui);
    EXPECT_TRUE(ui.meldungen.empty());
    EXPECT_EQ(ui.timer.count(AutoSicherungsTimer), 0u);
}

} // namespace
} // namespace klav
