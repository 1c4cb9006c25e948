/*
 * Keeps one entry per document in a map that lives for the whole program: FensterVon makes
 * entries, FensterGeschlossen clears a closed window's place, and SchliesseDokumentFenster closes
 * what is open and drops the entry.
 */
#include "workspace/fensterregister.h"

#include <map>

namespace klav {

namespace {
// Only the GUI thread opens and closes windows.
std::map<const KVD*, DokumentFenster>& eintraege() {
    static std::map<const KVD*, DokumentFenster> e;
    return e;
}
} // namespace

DokumentFenster& FensterVon(const KVD* dok) {
    return eintraege()[dok];
}

void FensterGeschlossen(const KVD* dok, Fenster f) {
    auto it = eintraege().find(dok);
    if (it == eintraege().end() || !f) return;
    DokumentFenster& e = it->second;
    for (Fenster* platz :
         {&e.textEditorWindow, &e.graphicEditorWindow, &e.lyricsEditorWindow, &e.notenbildWindow})
        if (*platz == f) *platz = nullptr;
    // The place is emptied, not erased, because its index is the device.
    for (Fenster& p : e.playerWindows)
        if (p == f) p = nullptr;
}

void SchliesseDokumentFenster(Oberflaeche* ui, const KVD* dok) {
    auto it = eintraege().find(dok);
    if (it == eintraege().end()) return;
    // A copy: a window closing takes itself out of the entry.
    const DokumentFenster f = it->second;
    // Without a ui nothing is closed and the entry is just forgotten.
    if (ui) {
        if (f.textEditorWindow) ui->SchliesseFenster(f.textEditorWindow, true);
        if (f.graphicEditorWindow) ui->SchliesseFenster(f.graphicEditorWindow, false);
        if (f.lyricsEditorWindow) ui->SchliesseFenster(f.lyricsEditorWindow, true);
        if (f.notenbildWindow) ui->SchliesseFenster(f.notenbildWindow, false);
        for (Fenster p : f.playerWindows)
            if (p) ui->SchliesseFenster(p, true);
    }
    // Looked up anew by key, which stays correct if closing a window touched the map.
    eintraege().erase(dok);
}

} // namespace klav
