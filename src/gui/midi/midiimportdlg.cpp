#include "midi/midiimportdlg.h"

#include "common/einstellungen.h"
#include "common/inifile.h"
#include "common/textids.h"
#include "midi/dynamikseite.h"
#include "midi/guitext.h"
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
    setObjectName(QStringLiteral("13000"));
    setWindowTitle(GuiText(txt::MidiImportTitel));
    auto* haupt = new QVBoxLayout(this);
    buch_ = new QTabWidget;
    import_ = new MidiImportSeite(einstellungen);
    noten_ = new NotenSeite(einstellungen);
    positionen_ = new PositionenSeite(einstellungen);
    dynamik_ = new DynamikSeite(dynamik);
    buch_->addTab(import_, GuiText(txt::SeiteMidiImport));
    buch_->addTab(noten_, GuiText(txt::SeiteNoten));
    buch_->addTab(positionen_, GuiText(txt::SeitePositionen));
    buch_->addTab(dynamik_, GuiText(txt::SeiteEinstellungen));
    haupt->addWidget(buch_);
    seitenzahl_ = new QLabel;
    haupt->addWidget(seitenzahl_);

    auto* knoepfe = new QDialogButtonBox;
    auto* ok =
        MitId(knoepfe->addButton(GuiText(txt::MidiImportOk), QDialogButtonBox::AcceptRole), 1);
    auto* abbruch =
        MitId(knoepfe->addButton(GuiText(txt::MidiImportAbbruch), QDialogButtonBox::RejectRole), 2);
    ok->setDefault(true);
    haupt->addWidget(knoepfe);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    (void)abbruch;

    // In this notebook the crescendo and decrescendo steps are never edited.
    auto dynamikFolgt = [this](bool an) { EnableDynamikDlg(dynamik_, an, false); };
    connect(import_, &MidiImportSeite::dynamikUmgeschaltet, this, dynamikFolgt);
    dynamikFolgt(einstellungen.takeDynamics() != 0);
    for (QWidget* seite : {static_cast<QWidget*>(import_), static_cast<QWidget*>(noten_),
                           static_cast<QWidget*>(positionen_)})
        connect(static_cast<ImportSeite*>(seite), &ImportSeite::hilfeAngefordert, this,
                &MidiImportDialog::hilfeAngefordert);
    connect(dynamik_, &DynamikSeite::hilfeAngefordert, this, &MidiImportDialog::hilfeAngefordert);
    connect(buch_, &QTabWidget::currentChanged, this, [this] { zeigeSeitenzahl(); });
    zeigeSeitenzahl();

    FENSTERPOS pos;
    if (HoleIniPosition(nullptr, ini::PosMidiImport, pos) && pos.cx() > 0 && pos.cy() > 0)
        setGeometry(pos.x(), pos.y(), pos.cx(), pos.cy());
}

MidiImportDialog::~MidiImportDialog() = default;

void MidiImportDialog::zeigeSeitenzahl() {
    QString text = QString::fromUtf8(Text(txt::SeiteVon));
    text.replace(text.indexOf(QLatin1String("%d")), 2, QString::number(buch_->currentIndex() + 1));
    text.replace(text.indexOf(QLatin1String("%d")), 2, QString::number(buch_->count()));
    seitenzahl_->setText(text);
}

void MidiImportDialog::done(int ergebnis) {
    if (!gespeichert_) {
        // Both buttons (and closing) store every page and the position.
        gespeichert_ = true;
        import_->speichere();
        noten_->speichere();
        positionen_->speichere();
        dynamik_->speichere();
        FENSTERPOS pos;
        pos.setX(geometry().x());
        pos.setY(geometry().y());
        pos.setCx(geometry().width());
        pos.setCy(geometry().height());
        SchreibeIniPosition(nullptr, ini::PosMidiImport, pos);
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
    return dialog.exec() == QDialog::Accepted;
}

} // namespace klav
