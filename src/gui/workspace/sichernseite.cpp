/*
 * Builds the options page for saving and moves values between its controls and a SICHERN record:
 * Zeige fills the controls, Uebernimm writes them back. The interval and the confirmation depend
 * on the auto-save box; schalteAutomatik alone enables them, combining that box with aktiv_.
 */
#include "workspace/sichernseite.h"

#include "common/qttext.h"
#include "common/steuerid.h"
#include "common/textids.h"
#include "shell/hilfepanels.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace klav {

namespace {}

SichernSeite::SichernSeite(SICHERN* record, QWidget* parent)
    : RecordSeite(*record, hilfepanel::Sichern, parent) {
    SetzeId(this, 14000);
    auto* layout = new QVBoxLayout(this);
    kopie_ = MitId(new QCheckBox(QText(txt::Sicherungskopie), this), 14001);
    auto_ = MitId(new QCheckBox(QText(txt::AutoSichern), this), 14002);
    minuten_ = MitId(new QSpinBox(this), 14003);
    minuten_->setRange(1, 240);
    bestaetigung_ = MitId(new QCheckBox(QText(txt::BestaetigungSichern), this), 14004);
    auto* intervall = new QHBoxLayout;
    intervall->addSpacing(24);
    intervall->addWidget(new QLabel(QText(txt::IntervallNach), this));
    intervall->addWidget(minuten_);
    intervall->addWidget(new QLabel(QText(txt::IntervallMinuten), this));
    intervall->addStretch();
    auto* einzug = new QHBoxLayout;
    einzug->addSpacing(24);
    einzug->addWidget(bestaetigung_);
    layout->addWidget(kopie_);
    layout->addWidget(auto_);
    layout->addLayout(intervall);
    layout->addLayout(einzug);
    layout->addStretch();
    layout->addLayout(Knopfzeile());
    connect(auto_, &QCheckBox::toggled, this, &SichernSeite::schalteAutomatik);
    // Comes last, because Zeige needs all four controls to exist.
    Zeige(record_);
}

void FuelleSichernDlg(SichernSeite* seite, const SICHERN& r) {
    seite->Zeige(r);
}

void SichernSeite::Zeige(const SICHERN& r) {
    kopie_->setChecked(r.makeBackup() != 0);
    auto_->setChecked(r.autoSave() != 0);
    minuten_->setValue(r.autoSaveMinutes());
    bestaetigung_->setChecked(r.confirmAutoSave() != 0);
    // setChecked emits toggled only on a change, so a record with auto-save off would otherwise
    // leave the dependent fields of a new page enabled.
    schalteAutomatik();
}

void SichernSeite::schalteAutomatik() {
    bool an = aktiv_ && auto_->isChecked();
    minuten_->setEnabled(an);
    bestaetigung_->setEnabled(an);
}

void SichernSeite::AktiviereFelder(bool an) {
    // Must be set before schalteAutomatik, which reads it.
    aktiv_ = an;
    kopie_->setEnabled(an);
    auto_->setEnabled(an);
    schalteAutomatik();
}

void SichernSeite::Uebernimm(SICHERN& r) {
    // Makes the spin box evaluate text still being edited before value() is read.
    minuten_->interpretText();
    r.setMakeBackup(kopie_->isChecked() ? 1 : 0);
    r.setAutoSave(auto_->isChecked() ? 1 : 0);
    // The range 1 to 240 fits into uint8_t, so the mask alters nothing.
    r.setAutoSaveMinutes(static_cast<uint8_t>(minuten_->value() & 0xff));
    r.setConfirmAutoSave(bestaetigung_->isChecked() ? 1 : 0);
}

} // namespace klav
