/*
 * Runs a tool over the voices held in a snapshot, either under the progress dialog or for a worker
 * that brings its own continue test. BearbeiteAufSchnappschuss supplies the snapshot and the
 * dialog, and its worker can hand both to BearbeiteMarkierteStimmen. Cancelling is tested between
 * voices here; stopping inside a voice is left to the tool.
 */
#include "tools/werkzeuglauf.h"

#include "common/bearbeit.h"
#include "score/kvd.h"
#include "workspace/ausgabe.h"
#include "workspace/schnappschuss.h"

namespace klav {

bool BearbeiteMarkierteStimmen(Bearbeiten& lauf, Schnappschuss& bild, const StimmenArbeit& stimme) {
    const std::string titel = bild.piece().title();
    const std::string komponist = bild.piece().composer();
    lauf.SetzeTexte(titel, komponist, {});
    for (BildSatz& bs : bild.saetze()) {
        lauf.SetzeTexte(titel, komponist, bs.satz.title());
        for (BildStimme& st : bs.stimmen) {
            if (lauf.abgebrochen()) return false;
            stimme(st.noten());
            // The voice number counts within the movement, not among the marked voices: voice 1 of
            // 4 gives 50. The bar therefore starts afresh with each movement, and the test avoids
            // a division by zero.
            if (bs.stimmenAnzahl > 0) lauf.Fortschritt((st.nummer + 1) * 100 / bs.stimmenAnzahl);
        }
    }
    lauf.Fortschritt(100);
    return true;
}

bool BearbeiteAufSchnappschuss(AUSGABE& job, Oberflaeche* ui,
                               const std::function<bool(Bearbeiten&, Schnappschuss&)>& worker) {
    bool fertig = false;
    AufSchnappschuss(job, [&](Schnappschuss& bild) {
        Bearbeiten lauf;
        lauf.iconId = 402;
        lauf.worker = [&bild, &worker](Bearbeiten& b) { return worker(b, bild); };
        fertig = lauf.bearbeite(ui);
    });
    return fertig;
}

void FuerMarkierteStimmen(Schnappschuss& bild, const Weiter& weiter,
                          const std::function<void(short, short, std::vector<NOTE>&)>& stimme) {
    const auto laeuft = [&] { return !weiter || weiter(); };
    for (BildSatz& bs : bild.saetze()) {
        if (!laeuft()) return;
        for (BildStimme& st : bs.stimmen) {
            if (!laeuft()) return;
            stimme(static_cast<short>(bs.nummer), static_cast<short>(st.nummer), st.noten());
        }
    }
}

// Asks weiter afresh, so a cancel that comes after the last voice is reported too.
void MeldeWennGestoppt(const Weiter& weiter, Oberflaeche* ui) {
    if (weiter && !weiter())
        Melde(ui, txt::BearbeitungAbgebrochen, Symbol::Warnung, Knoepfe::Abbruch);
}

} // namespace klav
