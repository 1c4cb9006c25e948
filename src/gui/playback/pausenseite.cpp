/*
 * Builds a settings page of two rows, each a check box with its seconds, plus a WAV path field
 * when the caller passes a KLANGDATEI. Zeige copies the records into the controls and Uebernimm
 * copies them back; until then an edit lives in the widgets alone. schalte derives the enabled
 * state of the seconds fields from aktiv_ and the check boxes, so a change to either has to run
 * through it.
 */
#include "playback/pausenseite.h"

#include "common/meldungsbox.h"
#include "common/qttext.h"
#include "common/steuerid.h"
#include "common/texte.h"
#include "common/textids.h"
#include "shell/hilfepanels.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace klav {

namespace {
// Counted in UTF-8 bytes, while Qt counts UTF-16 units: 130 times "ä" is 130 characters but 260
// bytes, one too many. Both handlers below therefore convert before they compare.
constexpr qsizetype MaxKlangdatei = 259;
}

PauseAbspielenSeite::PauseAbspielenSeite(PAUSEABSPIELEN* record, KLANGDATEI* klang, QWidget* parent)
    : RecordSeite(*record, hilfepanel::SpielerPausen, parent), klang_(klang) {
    SetzeId(this, 7150);
    auto* raster = new QGridLayout;
    // Fills two member pointers through its references. The spin box takes the id after its check
    // box: 7151 brings 7152, 7153 brings 7154.
    auto zeile = [&](int z, int text, int id, QCheckBox*& box, QSpinBox*& spin) {
        box = MitId(new QCheckBox(QText(text), this), id);
        spin = MitId(new QSpinBox(this), id + 1);
        spin->setRange(1, 240);
        raster->addWidget(box, z, 0);
        raster->addWidget(spin, z, 1);
        raster->addWidget(new QLabel(QText(txt::PauseSekunden), this), z, 2);
        connect(box, &QCheckBox::toggled, this, &PauseAbspielenSeite::schalte);
    };
    zeile(0, txt::PauseVorStart, 7151, vorStart_, sekVorStart_);
    zeile(1, txt::PauseZwischen, 7153, zwischen_, sekZwischen_);
    raster->setColumnStretch(3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(raster);
    // Without klang both pointers stay null, which is why the other methods test them before use.
    if (klang_) {
        auto* zeile = new QHBoxLayout;
        zeile->addWidget(new QLabel(QText(txt::KlangdateiFeld), this));
        klangdatei_ = MitId(new QLineEdit(this), txt::KlangdateiFeld);
        klangdatei_->setMaxLength(259);
        klangdatei_->setToolTip(QtString(Text(txt::KlangdateiTipp)));
        zeile->addWidget(klangdatei_, 1);
        waehlen_ =
            MitId(new QPushButton(QText(txt::KlangdateiWaehlen), this), txt::KlangdateiWaehlen);
        // Otherwise Enter in a field of the surrounding dialog could press this button and open
        // the file dialog.
        waehlen_->setAutoDefault(false);
        zeile->addWidget(waehlen_);
        layout->addLayout(zeile);
        connect(waehlen_, &QPushButton::clicked, this, [this] {
            QFileDialog dlg(this, QtOhneMnemonik(Text(txt::KlangdateiFeld)).chopped(1));
            SetzeId(&dlg, txt::KlangdateiFeld);
            dlg.setOption(QFileDialog::DontUseNativeDialog);
            dlg.setAcceptMode(QFileDialog::AcceptSave);
            dlg.setFileMode(QFileDialog::AnyFile);
            dlg.setNameFilters({QStringLiteral("*.wav")});
            dlg.setDefaultSuffix(QStringLiteral("wav"));
            if (!klangdatei_->text().isEmpty()) dlg.selectFile(klangdatei_->text());
            if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
            const QString gewaehlt = dlg.selectedFiles().front();
            // The record holds 259 bytes; a name cut short would be another file.
            if (gewaehlt.toUtf8().size() > MaxKlangdatei) {
                ZeigeMeldung(this, txt::KlangdateiZuLang, Text(txt::KlangdateiZuLang),
                             Symbol::Fehler, Knoepfe::Ok);
                return;
            }
            klangdatei_->setText(gewaehlt);
        });
        // Typed: no more than the record holds.
        connect(klangdatei_, &QLineEdit::textEdited, this, [this](QString t) {
            if (t.toUtf8().size() <= MaxKlangdatei) return;
            // Cuts from the end until the bytes fit: 258 times "a" and one "ä" make 260 bytes, and
            // one cut leaves 258. The setText that follows does not emit textEdited, so this
            // handler is not entered again.
            while (t.toUtf8().size() > MaxKlangdatei)
                t.chop(1);
            klangdatei_->setText(t);
        });
    }
    layout->addStretch();
    layout->addLayout(Knopfzeile());
    Zeige(record_);
}

void FuellePauseAbspielenDlg(PauseAbspielenSeite* seite, const PAUSEABSPIELEN& r) {
    seite->Zeige(r);
}

void PauseAbspielenSeite::ZeigeStandard() {
    Zeige(PAUSEABSPIELEN::Standard());
    // Must follow Zeige, which puts the stored path back into the field. The KLANGDATEI itself
    // keeps its path until Uebernimm.
    if (klangdatei_) klangdatei_->clear();
}

void PauseAbspielenSeite::Zeige(const PAUSEABSPIELEN& r) {
    if (klangdatei_) klangdatei_->setText(QtString(klang_->pfad()));
    vorStart_->setChecked(r.pauseBeforeStart() != 0);
    sekVorStart_->setValue(r.secondsBeforeStart());
    zwischen_->setChecked(r.pauseBetween() != 0);
    sekZwischen_->setValue(r.secondsBetween());
    // setChecked emits toggled only on a change, so boxes that keep their state would leave the
    // seconds fields as they were.
    schalte();
}

void PauseAbspielenSeite::schalte() {
    sekVorStart_->setEnabled(aktiv_ && vorStart_->isChecked());
    sekZwischen_->setEnabled(aktiv_ && zwischen_->isChecked());
}

void PauseAbspielenSeite::AktiviereFelder(bool an) {
    // Set before schalte runs, which reads it; a seconds field comes back only if its box is
    // checked too.
    aktiv_ = an;
    vorStart_->setEnabled(an);
    zwischen_->setEnabled(an);
    if (klangdatei_) klangdatei_->setEnabled(an);
    if (waehlen_) waehlen_->setEnabled(an);
    schalte();
}

void PauseAbspielenSeite::Uebernimm(PAUSEABSPIELEN& r) {
    // Takes over a number still being typed. The range 1 to 240 then fits the uint8_t casts below.
    sekVorStart_->interpretText();
    sekZwischen_->interpretText();
    r.setPauseBeforeStart(vorStart_->isChecked() ? 1 : 0);
    r.setSecondsBeforeStart(static_cast<uint8_t>(sekVorStart_->value()));
    r.setPauseBetween(zwischen_->isChecked() ? 1 : 0);
    r.setSecondsBetween(static_cast<uint8_t>(sekZwischen_->value()));
    // A field of nothing but spaces is stored as an empty path.
    if (klangdatei_) klang_->setPfad(StdString(klangdatei_->text().trimmed()));
}

} // namespace klav
