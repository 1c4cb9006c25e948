/*
 * Asks whether this is a first start and expects Ja until both the MusicTeX and the RTMIDI record
 * are in the profile, then Nein without a message.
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
    // The file exists but holds just five letters, which is not taken for an empty profile: the
    // answer is KeinProfil, with message 4400.
    test::SchreibeDatei(profilVerzeichnis() + "/KLAV.INI", {'k', 'e', 'i', 'n', 'e'});
    EXPECT_EQ(PruefeErstaufruf(&ui), Erstaufruf::KeinProfil);
    EXPECT_EQ(ui.ids(), std::vector<int>{4400});
}

} // namespace
} // namespace klav
