/*
 * Edits the two pauses of a PAUSEABSPIELEN record, one before the start and one between, each with
 * a check box and a number of seconds. The seconds are open only while their box is checked and
 * the page itself is enabled; schalte() joins these two conditions and runs after a change of
 * either.
 */
#include "playback/pausenseite.h"

#include "common/qttext.h"
#include "common/steuerid.h"
#include "common/textids.h"
#include "shell/hilfepanels.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace klav {

PauseAbspielenSeite::PauseAbspielenSeite(PAUSEABSPIELEN* record, QWidget* parent)
    : RecordSeite(*record, hilfepanel::SpielerPausen, parent) {
    SetzeId(this, 7150);
    auto* raster = new QGridLayout;
    // Builds one row and hands its widgets back through the reference parameters. The seconds take
    // the id after the box, so the ids given to the rows must lie two apart: 7151 with 7152, then
    // 7153 with 7154.
    auto zeile = [&](int z, int text, int id, QCheckBox*& box, QSpinBox*& spin) {
        box = MitId(new QCheckBox(QText(text), this), id);
        spin = MitId(new QSpinBox(this), id + 1);
        spin->setRange(1, 240);
        raster->addWidget(box, z, 0);
        raster->addWidget(spin, z, 1);
        raster->addWidget(new QLabel(QText(txt::PauseSekunden), this), z, 2);
        // schalte() touches the widgets of both rows, so no box may be toggled until both rows are
        // built.
        connect(box, &QCheckBox::toggled, this, &PauseAbspielenSeite::schalte);
    };
    zeile(0, txt::PauseVorStart, 7151, vorStart_, sekVorStart_);
    zeile(1, txt::PauseZwischen, 7153, zwischen_, sekZwischen_);
    raster->setColumnStretch(3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(raster);
    layout->addStretch();
    layout->addLayout(Knopfzeile());
    Zeige(record_);
}

void FuellePauseAbspielenDlg(PauseAbspielenSeite* seite, const PAUSEABSPIELEN& r) {
    seite->Zeige(r);
}

void PauseAbspielenSeite::Zeige(const PAUSEABSPIELEN& r) {
    vorStart_->setChecked(r.pauseBeforeStart() != 0);
    // The spin box limits what it is given to 1..240, so a stored 0 shows as 1 and is written back
    // as 1.
    sekVorStart_->setValue(r.secondsBeforeStart());
    zwischen_->setChecked(r.pauseBetween() != 0);
    sekZwischen_->setValue(r.secondsBetween());
    schalte();
}

void PauseAbspielenSeite::schalte() {
    sekVorStart_->setEnabled(aktiv_ && vorStart_->isChecked());
    sekZwischen_->setEnabled(aktiv_ && zwischen_->isChecked());
}

void PauseAbspielenSeite::AktiviereFelder(bool an) {
    // Remembered so that a box toggled by Zeige on a disabled page does not open its seconds.
    aktiv_ = an;
    vorStart_->setEnabled(an);
    zwischen_->setEnabled(an);
    schalte();
}

void PauseAbspielenSeite::Uebernimm(PAUSEABSPIELEN& r) {
    // Text still being typed becomes the value of the field before it is read below.
    sekVorStart_->interpretText();
    sekZwischen_->interpretText();
    r.setPauseBeforeStart(vorStart_->isChecked() ? 1 : 0);
    // Stored even when the box is off, so the number is kept for the next time; 240 fits into the
    // uint8_t.
    r.setSecondsBeforeStart(static_cast<uint8_t>(sekVorStart_->value()));
    r.setPauseBetween(zwischen_->isChecked() ? 1 : 0);
    r.setSecondsBetween(static_cast<uint8_t>(sekZwischen_->value()));
}

} // namespace klav
