/*
 * Checks when PruefeErstaufruf reports a first start, with the answers to its questions preset in
 * ui and the messages read back from there. The tests write or spoil the profile first and call
 * the check afterwards, because its result depends on what the profile holds at that moment.
 */
#include "common/inifile.h"
#include "common/verzeichnisse.h"
#include "shell/erstaufruf.h"
#include "testumgebung.h"
#include "typeset/programme.h"

#include <gtest/gtest.h>

namespace klav {
namespace {

class Erstaufrufe : public test::Umgebung {};

TEST_F(Erstaufrufe, BeideSaetzeMuessenDaSein) {
    EXPECT_EQ(PruefeErstaufruf(&ui), Erstaufruf::Ja);
    SchreibeIniMusicTeX(&ui, MUSICTEX::Standard(VERZEICHNISSE::Standard().texFilesDir()));
    EXPECT_EQ(PruefeErstaufruf(&ui), Erstaufruf::Ja); // "RTMIDI 2.5" is still missing
    SchreibeIniRTMidi(&ui, PROG_PAR::StandardRTMidi());
    EXPECT_EQ(PruefeErstaufruf(&ui), Erstaufruf::Nein);
    EXPECT_TRUE(ui.meldungen.empty());
}

TEST_F(Erstaufrufe, OhneProfilKeinePruefung) {
    test::SchreibeDatei(profilVerzeichnis() + "/KLAV.INI", {'k', 'e', 'i', 'n', 'e'});
    ui.antworten = {Antwort::Nein};
    EXPECT_EQ(PruefeErstaufruf(&ui), Erstaufruf::KeinProfil);
    EXPECT_EQ(ui.ids(), std::vector<int>{660});
}

// A new profile in place of a damaged one is a first start.
TEST_F(Erstaufrufe, NeuesProfilStattDesDefektenIstEinErstaufruf) {
    // With both sections stored, an intact profile would give Nein; the Ja below therefore comes
    // from the replacement of the damaged file alone.
    SchreibeIniMusicTeX(&ui, MUSICTEX::Standard(VERZEICHNISSE::Standard().texFilesDir()));
    SchreibeIniRTMidi(&ui, PROG_PAR::StandardRTMidi());
    test::SchreibeDatei(profilVerzeichnis() + "/KLAV.INI", {'k', 'e', 'i', 'n', 'e'});
    ui.antworten = {Antwort::Ja};
    EXPECT_EQ(PruefeErstaufruf(&ui), Erstaufruf::Ja);
    EXPECT_EQ(ui.ids(), std::vector<int>{660});
}

} // namespace
} // namespace klav
