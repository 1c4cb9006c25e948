/*
 * Loads the symbol pictures from the program directory into an editor's buffers and gives each
 * drawing sheet its slot and picture size. The order of the SymbolDateien table is the slot
 * number, so the buffers, the load loop and the sheet table must stay in step with it. A sheet
 * number goes through BlattSlot first, and its size is then read from the same table.
 */
#include "editors/symboldateien.h"

#include "common/importdatei.h"
#include "common/verzeichnisse.h"

namespace klav {

const std::array<SymbolDatei, SymbolDateiAnzahl> SymbolDateien = {{
    {"/schluess.grp", 192, 160}, {"/vorzeich.grp", 320, 128},  {"/hnoten.grp", 448, 128},
    {"/hnotenp.grp", 448, 128},  {"/hnotenpp.grp", 448, 128},  {"/hnotent.grp", 448, 128},
    {"/rnoten.grp", 448, 128},   {"/rnotenp.grp", 448, 128},   {"/rnotenpp.grp", 448, 128},
    {"/rnotent.grp", 448, 128},  {"/pausen.grp", 448, 128},    {"/pausenp.grp", 448, 128},
    {"/pausenpp.grp", 448, 128}, {"/pausent.grp", 448, 128},   {"/bindung.grp", 192, 128},
    {"/dynamik.grp", 640, 128},  {"/ornament.grp", 2240, 128}, {"/taktart.grp", 128, 128},
    {"/taktstr.grp", 640, 128},
}};

std::string SymbolVerzeichnis(Oberflaeche* ui) {
    VERZEICHNISSE v = VERZEICHNISSE::Standard();
    HoleIniVerzeichnisse(ui, v);
    return v.programDir();
}

int LadeSymbolDateien(Oberflaeche* ui, SymbolPuffer& puffer) {
    return LadeSymbolDateien(SymbolVerzeichnis(ui), puffer);
}

int LadeSymbolDateien(const std::string& verzeichnis, SymbolPuffer& puffer) {
    for (int slot = 0; slot < SymbolDateiAnzahl; ++slot) {
        const SymbolDatei& d = SymbolDateien[static_cast<std::size_t>(slot)];
        std::vector<uint8_t>& b = puffer[static_cast<std::size_t>(slot)];
        // Sizing comes before opening, because Lies fills existing storage. The first file gives
        // 192 * 160 / 8 = 3840 bytes. After a failed read the buffer still has its full size.
        b.assign(static_cast<std::size_t>(d.bytes()), 0);
        EingabeDatei f(verzeichnis + d.name);
        if (!f.offen() || f.Lies(b.data(), b.size()) != b.size()) return 0;
    }
    return 1;
}

namespace {
// Sheet 1..16 -> slot; the note sheets name their stem-up picture.
constexpr int Slots[17] = {-1, 0, 1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 15, 16, 17, 18, 2};
} // namespace

int BlattSlot(int blatt) {
    // Sheet 7 gives slot 10, and sheet 16 shares slot 2 with sheet 3. The range test keeps the
    // index inside the table.
    return blatt >= 1 && blatt <= 16 ? Slots[blatt] : -1;
}

int BlattBreite(int blatt) {
    int s = BlattSlot(blatt);
    return s < 0 ? 0 : SymbolDateien[static_cast<std::size_t>(s)].breite;
}

int BlattHoehe(int blatt) {
    int s = BlattSlot(blatt);
    return s < 0 ? 0 : SymbolDateien[static_cast<std::size_t>(s)].hoehe;
}

} // namespace klav
