#include "common/ladelauf.h"

#include "common/bearbeitdialog.h"
#include "common/importdatei.h"
#include "score/kvd.h"
#include "score/lader.h"

namespace klav {

bool LadeImDialog(QWidget* owner, KVD& dok, Oberflaeche* ui, const std::string& file,
                  const ImportLeser& lies) {
    // The fresh document already has observers on the GUI thread; the worker's has none.
    KVD bild(nullptr, dok.vorgaben());
    bool geladen = false;
    Bearbeiten lauf;
    lauf.worker = [&](Bearbeiten& b) {
        b.SetzeTexte(ImportName(file), std::string(), std::string());
        geladen = lies(bild, MeldungenVon(b, ui), file);
        // A file that gave no piece has said why; that is no cancel.
        return true;
    };
    if (!ZeigeBearbeitungsDialog(owner, lauf, true) || !geladen) return false;
    UebernimmStueck(dok, bild);
    return true;
}

} // namespace klav
