#include "workspace/sichernseite.h"

#include "common/texte.h"
#include "shell/hilfe.h"
#include "shell/qttext.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace klav {

namespace {
constexpr int HilfePanelSichern = 26;
}

SichernSeite::SichernSeite(SICHERN* record, QWidget* parent) : QWidget(parent), record_(record) {
    setObjectName(QStringLiteral("14000"));
    auto* layout = new QVBoxLayout(this);
    kopie_ = new QCheckBox(QText(txt::Sicherungskopie), this);
    kopie_->setObjectName(QStringLiteral("14001"));
    auto_ = new QCheckBox(QText(txt::AutoSichern), this);
    auto_->setObjectName(QStringLiteral("14002"));
    minuten_ = new QSpinBox(this);
    minuten_->setObjectName(QStringLiteral("14003"));
    minuten_->setRange(1, 240);
    bestaetigung_ = new QCheckBox(QText(txt::BestaetigungSichern), this);
    bestaetigung_->setObjectName(QStringLiteral("14004"));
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
    auto* knoepfe = new QHBoxLayout;
    for (int id : {30, 31, 32}) {
        auto* k = new QPushButton(QText(id), this);
        k->setObjectName(QString::number(id));
        k->setAutoDefault(false);
        knoepfe->addWidget(k);
        connect(k, &QPushButton::clicked, this, [this, id] { Befehl(id); });
    }
    knoepfe->addStretch();
    layout->addLayout(knoepfe);
    connect(auto_, &QCheckBox::toggled, this, &SichernSeite::schalteAutomatik);
    FuelleSichernDlg(this, *record_);
}

void FuelleSichernDlg(SichernSeite* seite, const SICHERN& r) {
    seite->kopie_->setChecked(r.makeBackup() != 0);
    seite->auto_->setChecked(r.autoSave() != 0);
    seite->minuten_->setValue(r.autoSaveMinutes());
    seite->bestaetigung_->setChecked(r.confirmAutoSave() != 0);
    seite->schalteAutomatik();
}

void SichernSeite::schalteAutomatik() {
    bool an = auto_->isChecked();
    minuten_->setEnabled(an);
    bestaetigung_->setEnabled(an);
}

void SichernSeite::Speichere() {
    minuten_->interpretText();
    record_->setMakeBackup(kopie_->isChecked() ? 1 : 0);
    record_->setAutoSave(auto_->isChecked() ? 1 : 0);
    record_->setAutoSaveMinutes(static_cast<uint8_t>(minuten_->value() & 0xff));
    record_->setConfirmAutoSave(bestaetigung_->isChecked() ? 1 : 0);
}

void SichernSeite::Befehl(int id) {
    switch (id) {
    case 1:
    case 2:
        Speichere();
        break;
    case 30:
        FuelleSichernDlg(this, *record_);
        break;
    case 31:
        FuelleSichernDlg(this, SICHERN::Standard());
        break;
    case 32:
        HilfeMsg(HilfeAnfrage::Panel, HilfePanelSichern);
        break;
    default:
        break;
    }
}

void SichernSeite::keyPressEvent(QKeyEvent* e) {
    // Escape must not end the page (and with it the notebook).
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void SichernSeite::closeEvent(QCloseEvent* e) {
    Befehl(2);
    QWidget::closeEvent(e);
}

} // namespace klav
