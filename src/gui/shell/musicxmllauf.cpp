/*
 * Runs the MusicXML export on a worker over a copy of the document, and the import through
 * LadeImDialog. Start, running query and final wait all go through the one ExportLaeufe object of
 * laeufe().
 */
#include "shell/musicxmllauf.h"

#include "common/bearbeitdialog.h"
#include "common/exportlauf.h"
#include "common/ladelauf.h"
#include "common/statuszeile.h"
#include "common/textids.h"
#include "musicxml/mxlexport.h"
#include "musicxml/mxlimport.h"
#include "score/kvd.h"

#include <QApplication>

namespace klav {

namespace {
// Keeps the copy and the file name together with the run that reads them.
struct MusicXmlLauf : ExportLauf {
    std::unique_ptr<KVD> bild;
    std::string datei;
};
ExportLaeufe& laeufe() {
    static ExportLaeufe l;
    return l;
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
    // The worker gets plain pointers into the run. They stay valid when lauf is moved below, since
    // only the owning pointer moves and the object stays in place.
    const KVD* bild = lauf->bild.get();
    const std::string* datei = &lauf->datei;
    lauf->lauf.worker = [bild, datei, ui](Bearbeiten& b) {
        const STUECK& p = bild->piece;
        b.SetzeTexte(p.title(), p.composer(),
                     p.saetze.empty() ? std::string() : p.saetze[0].title());
        const bool ok = MusicXML_Export(*bild, MeldungenVon(b, ui), *datei) != 0;
        // The status line hears of success only; a failed export passes false back to the run.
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
    return LadeImDialog(owner, dok, ui, file, Lade_MusicXML);
}

} // namespace klav
