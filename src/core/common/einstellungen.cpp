/*
 * Turns settings records into values the program can use: the save timer period, the backup choice
 * and the reordered list of recent paths.
 */
#include "common/einstellungen.h"

#include "common/texte.h"

namespace klav {

unsigned long SICHERN::autoSaveMillisekunden() const {
    unsigned long m = autoSaveMinutes();
    if (m < 1) m = 1;
    if (m > 240) m = 240;
    return m * 60000UL;
}

SICHERN SICHERN::Standard() {
    SICHERN s;
    s.setMakeBackup(1);
    s.setAutoSave(1);
    s.setAutoSaveMinutes(15);
    s.setConfirmAutoSave(1);
    return s;
}

bool HoleSicherungsKopie(Oberflaeche* ui) {
    SICHERN sichern = SICHERN::Standard();
    HoleIniSichern(ui, sichern);
    return sichern.makeBackup() != 0;
}

void SetzeRecallName(RECALL& liste, const std::string& pfad) {
    if (pfad == Text(txt::Keinname)) return;
    int anzahl = liste.gueltigeAnzahl();
    int i = 0;
    while (i < anzahl && liste.eintrag(i) != pfad)
        ++i;
    // A new path in a full list gives i = 5, which becomes 4, so the shift drops the oldest entry.
    if (i == RECALL::MaxEintraege) i = RECALL::MaxEintraege - 1;
    if (anzahl <= RECALL::MaxEintraege - 1 && i >= anzahl) ++anzahl;
    // Runs downwards so that no entry is overwritten before it is copied; a path found at 2 moves
    // entries 1 and 0 to 2 and 1.
    for (int j = i - 1; j >= 0; --j)
        liste.setEintrag(j + 1, liste.eintrag(j));
    liste.setEintrag(0, pfad);
    liste.setCount(static_cast<uint16_t>(anzahl));
}

} // namespace klav
