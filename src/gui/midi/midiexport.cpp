#include "midi/midiexport.h"

#include "common/bearbeitdialog.h"
#include "common/pfad.h"
#include "common/qttext.h"
#include "common/statuszeile.h"
#include "common/steuerid.h"
#include "common/texte.h"
#include "common/textids.h"
#include "midi/exportauftrag.h"
#include "midi/midi_exp.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>

#include <memory>

namespace klav {

namespace {
// The job and its run live until the progress dialog is gone; the job holds the
// score as it was when the export started.
struct ExportLauf {
    MidiAuftrag auftrag;
    Bearbeiten lauf;
};
ExportLauf* laufend = nullptr;

QDialog* dialogVon(ExportLauf* l) {
    return l ? dynamic_cast<QDialog*>(l->lauf.dialogWindow) : nullptr;
}
} // namespace

bool Export(QWidget* owner, AUSGABE* a) {
    QFileDialog dialog(owner, QtString(Text(txt::ExportTitel)));
    SetzeId(&dialog, 606);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setLabelText(QFileDialog::Accept, QText(txt::ExportOk));
    dialog.setNameFilter(QStringLiteral("*.MID *.mid *.Mid"));
    dialog.setDefaultSuffix(QStringLiteral("mid"));
    const QFileInfo vorgabe(QString::fromStdString(HoleExportVorgabe(a->window)));
    dialog.setDirectory(vorgabe.absolutePath());
    if (!vorgabe.fileName().contains(QLatin1Char('*'))) dialog.selectFile(vorgabe.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    const std::string name = dialog.selectedFiles().front().toStdString();
    MerkeExportName(name);
    a->fileName = name;
    return true;
}

bool MidiExportBefehl(QWidget* owner, const AUSGABE& auftrag) {
    if (laufend) {
        QApplication::beep();
        return false;
    }
    if (!PruefeExportAuftrag(auftrag.window, auftrag)) return false;
    auto job = std::make_unique<AUSGABE>(auftrag);
    if (!Export(owner, job.get())) return false;
    auto lauf = std::make_unique<ExportLauf>();
    // Taken here on the GUI thread: whatever the user edits meanwhile, the worker
    // writes the score of this moment.
    lauf->auftrag = NimmMidiAuftrag(*job);
    lauf->lauf.iconId = 403;
    lauf->lauf.barWidth = 23;
    const MidiAuftrag* m = &lauf->auftrag;
    Oberflaeche* ui = auftrag.window;
    lauf->lauf.worker = [m, ui](Bearbeiten& b) {
        const bool ok = MidiExport2Thread(b, *m);
        if (ok) MeldeGeschrieben(ui, txt::MidiGeschrieben, m->fileName);
        return ok;
    };
    ExportLauf* roh = lauf.release();
    ZeigeBearbeitungsDialog(owner, roh->lauf, false);
    QDialog* dialog = dialogVon(roh);
    if (!dialog) {
        // No dialog came up: the run has ended already.
        delete roh;
        return true;
    }
    laufend = roh;
    QObject::connect(dialog, &QObject::destroyed, [roh] {
        if (laufend == roh) laufend = nullptr;
        delete roh;
    });
    return true;
}

bool MidiExportLaeuft() {
    return laufend != nullptr;
}

void WarteAufMidiExport() {
    QDialog* dialog = dialogVon(laufend);
    if (!dialog) return;
    // The dialog is shown until the worker has ended it.
    if (dialog->isVisible()) {
        QEventLoop schleife;
        QObject::connect(dialog, &QDialog::finished, &schleife, &QEventLoop::quit);
        schleife.exec();
    }
    // Joins the worker; the run goes with the dialog.
    delete dialog;
}

} // namespace klav
