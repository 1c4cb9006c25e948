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

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace klav {

MidiImportDialog::MidiImportDialog(MIDIIMPORT& einstellungen, DYNAMIK& dynamik, QWidget* owner)
    : QDialog(owner) {
    SetzeId(this, 13000);
    setWindowTitle(QtString(Text(txt::MidiImportTitel)));
    auto* haupt = new QVBoxLayout(this);
    buch_ = new QTabWidget;
    import_ = new MidiImportSeite(einstellungen);
    noten_ = new NotenSeite(einstellungen);
    positionen_ = new PositionenSeite(einstellungen);
    dynamik_ = new DynamikSeite(dynamik);
    buch_->addTab(import_, QText(txt::SeiteMidiImport));
    buch_->addTab(noten_, QText(txt::SeiteNoten));
    buch_->addTab(positionen_, QText(txt::SeitePositionen));
    buch_->addTab(dynamik_, QText(txt::SeiteEinstellungen));
    haupt->addWidget(buch_);
    seitenzahl_ = new QLabel;
    haupt->addWidget(seitenzahl_);

    auto* knoepfe = new QDialogButtonBox;
    auto* ok = MitId(knoepfe->addButton(QText(txt::MidiImportOk), QDialogButtonBox::AcceptRole), 1);
    auto* abbruch =
        MitId(knoepfe->addButton(QText(txt::MidiImportAbbruch), QDialogButtonBox::RejectRole), 2);
    ok->setDefault(true);
    haupt->addWidget(knoepfe);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    (void)abbruch;

    // In this notebook the crescendo and decrescendo steps are never edited.
    auto dynamikFolgt = [this](bool an) { EnableDynamikDlg(dynamik_, an, false); };
    connect(import_, &MidiImportSeite::dynamikUmgeschaltet, this, dynamikFolgt);
    dynamikFolgt(einstellungen.takeDynamics() != 0);
    for (EinstellungsSeite* seite : seiten())
        connect(seite, &EinstellungsSeite::hilfeAngefordert, this,
                &MidiImportDialog::hilfeAngefordert);
    connect(buch_, &QTabWidget::currentChanged, this, [this] { zeigeSeitenzahl(); });
    zeigeSeitenzahl();

    StelleFensterlageWieder(this, nullptr, ini::PosMidiImport);
}

MidiImportDialog::~MidiImportDialog() = default;

std::array<EinstellungsSeite*, 4> MidiImportDialog::seiten() const {
    return {import_, noten_, positionen_, dynamik_};
}

void MidiImportDialog::zeigeSeitenzahl() {
    QString text = QtString(Text(txt::SeiteVon));
    text.replace(text.indexOf(QLatin1String("%d")), 2, QString::number(buch_->currentIndex() + 1));
    text.replace(text.indexOf(QLatin1String("%d")), 2, QString::number(buch_->count()));
    seitenzahl_->setText(text);
}

void MidiImportDialog::done(int ergebnis) {
    if (!gespeichert_) {
        // Both buttons (and closing) store every page and the position.
        gespeichert_ = true;
        for (EinstellungsSeite* seite : seiten())
            seite->Befehl(EinstellungsSeite::Ok);
        SichereFensterlage(this, nullptr, ini::PosMidiImport);
    }
    QDialog::done(ergebnis);
}

void MidiImportDialog::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        e->accept(); // swallowed, as on every page
        return;
    }
    QDialog::keyPressEvent(e);
}

bool ZeigeMIDIImportDialog(QWidget* owner, MIDIIMPORT& einstellungen, DYNAMIK& dynamik) {
    MidiImportDialog dialog(einstellungen, dynamik, owner);
    VerbindeHilfe(&dialog);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace klav
