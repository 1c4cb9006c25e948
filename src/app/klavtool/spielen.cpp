/*
 * Plays a document from the command line: the arguments are read, the names checked, the piece
 * loaded, and a job built for it that SpieleAuftrag plays. Zustandszeile prints the state on the
 * way. The name of the sound file is handed over apart from the job, through SetzeKlangdatei, and
 * so has to be set before playing starts.
 */
#include "spielen.h"

#include "konsole.h"
#include "ziele.h"

#include "common/befehlsids.h"
#include "common/einstellungen.h"
#include "common/textids.h"
#include "playback/sequencer.h"
#include "playback/spielschleife.h"
#include "score/kvd.h"
#include "score/lader.h"
#include "workspace/containerbefehle.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace klav {

namespace {

int fehlerAufruf() {
    std::fprintf(stderr, "Aufruf: klavtool play DATEI.KVD [--movement S] [-o AUS.wav]\n");
    return 2;
}

// The whole piece: the list is never asked.
class KeineListe : public ArbeitsListe {
  public:
    int Anzahl() const override { return 0; }
    Eintrag Hole(int) const override { return {}; }
    int Kontext() const override { return -1; }
};

// The state line as it changes, one line each.
class Zustandszeile : public SchleifenAnsicht {
  public:
    void ZeigeText(int id, const std::string& text) override {
        // A text is printed only when it differs from the one before: "A", "A", "B" gives two
        // lines. Texts for other ids are dropped.
        if (id == spieler::Status && text != letzter_) std::printf("%s\n", text.c_str());
        if (id == spieler::Status) letzter_ = text;
        std::fflush(stdout);
    }

  private:
    std::string letzter_;
};

} // namespace

int SpielBefehl(Konsole& konsole, int argc, char** argv) {
    if (argc < 3) return fehlerAufruf();
    std::string wav;
    int satz = -1;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc) {
            wav = argv[++i];
        } else if (std::strcmp(argv[i], "--movement") == 0 && i + 1 < argc) {
            char* ende = nullptr;
            satz = static_cast<int>(std::strtol(argv[++i], &ende, 10));
            if (*ende || satz < 0 || satz > 254) return fehlerAufruf();
        } else {
            return fehlerAufruf();
        }
    }
    Ziele ziele;
    ziele.Eingabe(argv[2]);
    if (!wav.empty()) ziele.Ausgabe(wav);
    if (!ziele.Pruefe(konsole)) return 1;
    KVD dok(&konsole, HoleIniVorgaben(&konsole));
    Lade_KVD2(dok, &konsole, argv[2]);
    if (konsole.meldungen()) return 1;
    // Movements count from 0: of three, 2 is the last one accepted.
    if (satz >= dok.HoleSatzAnzahl()) {
        Melde(&konsole, txt::KeineStimme, Symbol::Warnung, Knoepfe::Abbruch);
        return 1;
    }
    constexpr uint16_t Synthesizer = 1;
    KeineListe liste;
    Auftrag job = BaueAuftrag(&konsole, cmd::InternSpieler + Synthesizer, dok, liste, true);
    // Without --movement the marks stay as BaueAuftrag made them; with it those of every other
    // movement are cleared, so only the chosen one keeps its marks.
    if (satz >= 0)
        for (int s = 0; s < 255; ++s)
            if (s != satz) job->marks[s].fill(0);
    SetzeKlangdatei(wav);
    Zustandszeile zeile;
    const int ok = SpieleAuftrag(&konsole, *job, zeile);
    // The name is held outside this function, so it is taken back after playing, whatever ok says.
    SetzeKlangdatei("");
    return ok && !konsole.meldungen() ? 0 : 1;
}

} // namespace klav
