#include "shell/musicxmllauf.h"

#include "common/bearbeitdialog.h"
#include "common/exportlauf.h"
#include "common/importdatei.h"
#include "common/statuszeile.h"
#include "common/textids.h"
#include "musicxml/mxlexport.h"
#include "musicxml/mxlimport.h"
#include "score/kvd.h"

#include <QApplication>

namespace klav {

namespace {
struct MusicXmlLauf : ExportLauf {
    std::unique_ptr<KVD> bild;
    std::string datei;
};
ExportLaeufe& laeufe() {
    static ExportLaeufe l;
    return l;
}
// A worker's messages go through its dialog, else to ui.
Oberflaeche* meldungenVon(Bearbeiten& b, Oberflaeche* ui) {
    Oberflaeche* m = b.dialogWindow ? b.dialogWindow->Meldungen() : nullptr;
    return m ? m : ui;
}
} // namespace

int MusicXmlExportBefehl(QWidget* owner, Oberflaeche* ui, const KVD& dok, const std::string& file) {
    if (laeufe().Laeuft()) {
        QApplication::beep();
        return 0;
    }
    auto lauf = std::make_unique<MusicXmlLauf>();
    // Taken here on the GUI thread: the worker writes the score of this moment.
    lauf->bild = ExportBild(dok);
    lauf->datei = file;
    lauf->lauf.iconId = 403;
    const KVD* bild = lauf->bild.get();
    const std::string* datei = &lauf->datei;
    lauf->lauf.worker = [bild, datei, ui](Bearbeiten& b) {
        const STUECK& p = bild->piece;
        b.SetzeTexte(p.title(), p.composer(),
                     p.saetze.empty() ? std::string() : p.saetze[0].title());
        const bool ok = MusicXML_Export(*bild, meldungenVon(b, ui), *datei) != 0;
        if (ok) MeldeGeschrieben(ui, txt::MusicXmlGeschrieben, *datei);
        return ok;
    };
    return laeufe().Starte(owner, std::move(lauf)) ? 1 : 0;
}

bool MusicXmlExportLaeuft() {
    return laeufe().Laeuft();
}

void WarteAufMusicXmlExport() {
    laeufe().Warte();
}

bool LadeMusicXmlImDialog(QWidget* owner, KVD& dok, Oberflaeche* ui, const std::string& file) {
    // The fresh document already has observers on the GUI thread; the worker's has none.
    KVD bild(nullptr, dok.vorgaben());
    bool geladen = false;
    Bearbeiten lauf;
    lauf.worker = [&](Bearbeiten& b) {
        b.SetzeTexte(ImportName(file), std::string(), std::string());
        geladen = Lade_MusicXML(bild, meldungenVon(b, ui), file);
        // A file that gave no piece has said why; that is no cancel.
        return true;
    };
    if (!ZeigeBearbeitungsDialog(owner, lauf, true) || !geladen) return false;
    UebernimmStueck(dok, bild);
    return true;
}

} // namespace klav
