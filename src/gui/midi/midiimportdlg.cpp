/*
 * Builds the notebook of the import settings from four pages over two records: three pages share
 * the MIDIIMPORT, the fourth edits the DYNAMIK. The dynamics switch on the first page decides
 * through a signal whether the fields of the dynamics page are enabled, and a label shows which
 * page of how many is open.
 */
#include "midi/midiimportdlg.h"

#include "common/einstellungen.h"
#include "common/fensterlage.h"
#include "common/hilferuf.h"
#include "common/inifile.h"
#include "common/qttext.h"
#include "common/steuerid.h"
#include "common/texte.h"
#include "common/textids.h"
#include "midi/dynamikseite.h"
#include "midi/midiimportseiten.h"

#include <QBoxLayout>
#include <QLabel>
#include <QTabWidget>

namespace klav {

MidiImportDialog::MidiImportDialog(MIDIIMPORT& einstellungen, DYNAMIK& dynamik, QWidget* owner)
    : EinstellungsBuch(13000, QtString(Text(txt::MidiImportTitel)), txt::MidiImportOk,
                       txt::MidiImportAbbruch, ini::PosMidiImport, owner) {
    // Escape is swallowed here, as on every page.
    escapeSchliesst_ = false;
    import_ = new MidiImportSeite(einstellungen);
    dynamik_ = new DynamikSeite(dynamik);
    NeuerReiter(QText(txt::SeiteMidiImport), {import_});
    NeuerReiter(QText(txt::SeiteNoten), {new NotenSeite(einstellungen)});
    NeuerReiter(QText(txt::SeitePositionen), {new PositionenSeite(einstellungen)});
    NeuerReiter(QText(txt::SeiteEinstellungen), {dynamik_});
    seitenzahl_ = new QLabel;
    // The cast holds only while the base class lays itself out with a QBoxLayout; index 1 makes
    // the label its second item.
    static_cast<QBoxLayout*>(layout())->insertWidget(1, seitenzahl_);

    // In this notebook the crescendo and decrescendo steps are never edited.
    auto dynamikFolgt = [this](bool an) { EnableDynamikDlg(dynamik_, an, false); };
    connect(import_, &MidiImportSeite::dynamikUmgeschaltet, this, dynamikFolgt);
    // The import page has already emitted its signal in its own constructor, before the connection
    // existed, so the first state is set from the record.
    dynamikFolgt(einstellungen.takeDynamics() != 0);
    connect(notizbuch(), &QTabWidget::currentChanged, this, [this] { zeigeSeitenzahl(); });
    // The tabs were added before the connection above, so the first page number is written by
    // hand.
    zeigeSeitenzahl();
}

MidiImportDialog::~MidiImportDialog() = default;

void MidiImportDialog::zeigeSeitenzahl() {
    seitenzahl_->setText(SeiteVonText(notizbuch()->currentIndex() + 1, notizbuch()->count()));
}

bool ZeigeMIDIImportDialog(QWidget* owner, MIDIIMPORT& einstellungen, DYNAMIK& dynamik) {
    MidiImportDialog dialog(einstellungen, dynamik, owner);
    VerbindeHilfe(&dialog);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace klav
