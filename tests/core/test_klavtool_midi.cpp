// klavtool's MIDI commands as a user runs them.
#include "midi_werkzeug.h"
#include "programmlauf.h"
#include "score/lader.h"
#include "smf_roh.h"
#include "testumgebung.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace klav {
namespace {

class KlavtoolMidi : public test::Umgebung {
  protected:
    int starte(const std::string& argumente) {
        test::KlavtoolLauf l = test::Klavtool(argumente);
        fehler = l.fehler;
        return l.status;
    }
    std::string fehler;
};

TEST_F(KlavtoolMidi, ExportUndImportUeberDieKommandozeile) {
    {
        KVD dok(&ui);
        for (int s = 0; s < 2; ++s) {
            dok.NeuerSatz(&ui, s);
            dok.NeueStimme(&ui, s, 0);
            // The new voice already holds its four opening entries, so the note lands at index 4,
            // where it is looked for again after the import.
            dok.HoleNoten(s, 0)->push_back(NeueNote(ArtG, 0, 7, 2));
        }
        ASSERT_EQ(dok.SichernAls(&ui, pfad("stueck.KVD"), true), 1);
    }
    ASSERT_EQ(starte("midi " + pfad("stueck.KVD") + " -t 2 -o " + pfad("aus.mid")), 0);
    std::string csv = test::MidiCsv(pfad("aus.mid"));
    // The header line gives format, number of tracks and ticks per quarter: format 2 keeps the two
    // movements as two tracks.
    EXPECT_NE(csv.find("Header, 2, 2, 480"), std::string::npos) << csv;

    // Without -o the result goes beside the input with the extension exchanged, and without -t the
    // format is 0 with a single track. The import below names aus.KVD in the same way.
    ASSERT_EQ(starte("midi " + pfad("stueck.KVD")), 0);
    EXPECT_NE(test::MidiCsv(pfad("stueck.mid")).find("Header, 0, 1, 480"), std::string::npos);

    ASSERT_EQ(starte("import-midi " + pfad("aus.mid")), 0);
    KVD zurueck(&ui);
    Lade_KVD2(zurueck, &ui, pfad("aus.KVD"));
    ASSERT_EQ(zurueck.HoleSatzAnzahl(), 2);
    // The half note, a half rest to fill the bar, and its bar line.
    ASSERT_EQ(zurueck.HoleNotenAnzahl(1, 0), 7u);
    EXPECT_EQ((*zurueck.HoleNoten(1, 0))[4].kind(), ArtG);
    EXPECT_EQ((*zurueck.HoleNoten(1, 0))[4].duration(), 2u);
    EXPECT_EQ((*zurueck.HoleNoten(1, 0))[5].kind(), ArtPause);
    EXPECT_EQ((*zurueck.HoleNoten(1, 0))[5].duration(), 2u);
    EXPECT_EQ((*zurueck.HoleNoten(1, 0))[6].kind(), ArtTaktstrich);
    EXPECT_EQ(zurueck.piece.composer(), "MIDI-Import");
}

TEST_F(KlavtoolMidi, FehlerGehenAufDieFehlerausgabe) {
    test::SchreibeDatei(pfad("kaputt.mid"), {'M', 'T', 'h', 'd', 0, 0});
    EXPECT_EQ(starte("import-midi " + pfad("kaputt.mid") + " -o " + pfad("k.KVD")), 1);
    EXPECT_NE(fehler.find("Datei ist keine MIDI-Datei."), std::string::npos);
    // A file that is refused as a whole must not leave an output document behind.
    EXPECT_FALSE(std::filesystem::exists(pfad("k.KVD")));

    // A cut file: the complete part is saved, the warning is shown, the status is 1.
    std::vector<uint8_t> ganz = test::RohSmf(
        0, 480, {test::RohSpur().an(0, 0, 60).aus(480, 0, 60).an(0, 0, 62).aus(480, 0, 62)});
    // Six bytes less cut into the end of the track, while the first note stays complete. That is
    // key 60, a C, found at index 4 after the opening entries.
    ganz.resize(ganz.size() - 6);
    test::SchreibeDatei(pfad("kurz.mid"), ganz);
    EXPECT_EQ(starte("import-midi " + pfad("kurz.mid") + " -o " + pfad("kurz.KVD")), 1);
    EXPECT_NE(fehler.find("Die MIDI-Datei ist unvollständig"), std::string::npos) << fehler;
    KVD kurz(&ui);
    ASSERT_TRUE(Lade_KVD2(kurz, &ui, pfad("kurz.KVD")));
    EXPECT_EQ((*kurz.HoleNoten(0, 0))[4].kind(), ArtC);

    {
        KVD leer(&ui);
        ASSERT_EQ(leer.SichernAls(&ui, pfad("leer.KVD"), true), 1);
    }
    // A document without movements has nothing to export, status 1. With -t 1 the call itself is
    // refused before that matters, status 2.
    EXPECT_EQ(starte("midi " + pfad("leer.KVD")), 1);
    EXPECT_EQ(starte("midi " + pfad("leer.KVD") + " -t 1"), 2);
}

} // namespace
} // namespace klav
