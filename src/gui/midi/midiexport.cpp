#include "midi/midiexport.h"

#include "common/pfad.h"
#include "common/qttext.h"
#include "common/steuerid.h"
#include "common/texte.h"
#include "common/textids.h"
#include "midi/exportauftrag.h"
#include "midi/midi_exp.h"
#include "tools/bearbeitdialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

#include <memory>

namespace klav {

namespace {
// The job and its run live until the progress dialog is gone.
struct ExportLauf {
    AUSGABE auftrag;
    Bearbeiten lauf;
};
bool exportLaeuft = false;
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
    if (exportLaeuft) {
        QApplication::beep();
        return false;
    }
    if (!PruefeExportAuftrag(auftrag.window, auftrag)) return false;
    auto lauf = std::make_unique<ExportLauf>();
    lauf->auftrag = auftrag;
    if (!Export(owner, &lauf->auftrag)) return false;
    lauf->lauf.data = &lauf->auftrag;
    lauf->lauf.iconId = 403;
    lauf->lauf.barWidth = 23;
    lauf->lauf.worker = [](Bearbeiten& b) { return MidiExport2Thread(b); };
    exportLaeuft = true;
    ExportLauf* roh = lauf.release();
    ZeigeBearbeitungsDialog(owner, roh->lauf, false);
    auto* dialog = dynamic_cast<QObject*>(roh->lauf.dialogWindow);
    if (!dialog) {
        // No dialog came up: the run has ended already.
        exportLaeuft = false;
        delete roh;
        return true;
    }
    QObject::connect(dialog, &QObject::destroyed, [roh] {
        exportLaeuft = false;
        delete roh;
    });
    return true;
}

void WarteAufMidiExport() {
    while (exportLaeuft)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

} // namespace klav
