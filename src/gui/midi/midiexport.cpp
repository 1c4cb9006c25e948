/*
 * Runs the MIDI export command in steps: the job is checked, the save dialog fills in the file
 * name, the score is taken into a MidiAuftrag, and a worker writes that while the user goes on
 * working. A single ExportLaeufe object holds the running export, so the start, the query and the
 * final wait all speak of the same run.
 */
#include "midi/midiexport.h"

#include "common/exportlauf.h"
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
#include <QFileDialog>
#include <QFileInfo>

#include <memory>

namespace klav {

namespace {
// The job holds the score as it was when the export started.
struct MidiLauf : ExportLauf {
    MidiAuftrag auftrag;
};
ExportLaeufe& laeufe() {
    static ExportLaeufe l;
    return l;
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
    // A preset name that holds an asterisk is a pattern and no file, so only its directory is
    // used.
    if (!vorgabe.fileName().contains(QLatin1Char('*'))) dialog.selectFile(vorgabe.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    const std::string name = dialog.selectedFiles().front().toStdString();
    MerkeExportName(name);
    a->fileName = name;
    return true;
}

bool MidiExportBefehl(QWidget* owner, const AUSGABE& auftrag) {
    // Asked before the file dialog, so that the user does not choose a name for an export that
    // cannot start.
    if (laeufe().Laeuft()) {
        QApplication::beep();
        return false;
    }
    if (!PruefeExportAuftrag(auftrag.window, auftrag)) return false;
    // The dialog writes the name into this copy, so the caller's job stays as it was, also after a
    // cancel.
    auto job = std::make_unique<AUSGABE>(auftrag);
    if (!Export(owner, job.get())) return false;
    auto lauf = std::make_unique<MidiLauf>();
    // Taken here on the GUI thread: whatever the user edits meanwhile, the worker
    // writes the score of this moment.
    lauf->auftrag = NimmMidiAuftrag(*job);
    lauf->lauf.iconId = 403;
    lauf->lauf.barWidth = 23;
    // The pointer stays good when lauf is moved into Starte below: the move hands over ownership
    // and leaves the MidiLauf at its address.
    const MidiAuftrag* m = &lauf->auftrag;
    Oberflaeche* ui = auftrag.window;
    lauf->lauf.worker = [m, ui](Bearbeiten& b) {
        const bool ok = MidiExport2Thread(b, *m);
        if (ok) MeldeGeschrieben(ui, txt::MidiGeschrieben, m->fileName);
        return ok;
    };
    return laeufe().Starte(owner, std::move(lauf));
}

bool MidiExportLaeuft() {
    return laeufe().Laeuft();
}

void WarteAufMidiExport() {
    laeufe().Warte();
}

} // namespace klav
