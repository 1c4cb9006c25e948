/*
 * Runs a modal form over the settings record that TexterEinstellungen returns by reference. The
 * constructor fills the fields from that record; OK writes them back and hands the job to
 * VerteileLiedtext, while Cancel leaves the record as it was and lets the job die with the dialog.
 * ZeigeTexter ties construction, help and the modal loop together.
 */
#include "editors/texterdialog.h"

#include "common/hilferuf.h"
#include "common/qttext.h"
#include "common/steuerid.h"
#include "editors/liedtext.h"
#include "shell/hilfepanels.h"
#include "workspace/ausgabe.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace klav {

namespace {

// The range is set before the value because a new QSpinBox ends at 99 and would cut a stored 120
// down to 99. The upper bound 32767 is the int16_t maximum, so the casts in ok() lose nothing.
QSpinBox* schritt(int id, int wert) {
    auto* s = new QSpinBox;
    SetzeId(s, id);
    s->setRange(0, 32767);
    s->setValue(wert);
    return s;
}

} // namespace

TexterDialog::TexterDialog(std::unique_ptr<AUSGABE> job, Oberflaeche* ui, QWidget* owner)
    : QDialog(owner), job_(std::move(job)), ui_(ui) {
    SetzeId(this, 12900);
    setWindowTitle("Auto-Texter");
    const TEXTAUSGABE& kept = TexterEinstellungen();

    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel("Textverteilung:"));
    l->addWidget(new QLabel("Lösche vorhandenen Auto-Liedtext"));
    l->addWidget(new QLabel("und setze eine Silbe auf jeden"));
    auto* felder = new QGridLayout;
    proTon_ = new QCheckBox;
    SetzeId(proTon_, 12901);
    proTon_->setChecked(kept.perTone != 0);
    proSchlag_ = new QCheckBox;
    SetzeId(proSchlag_, 12902);
    proSchlag_->setChecked(kept.perBeat != 0);
    tonSchritt_ = schritt(12903, kept.toneStep);
    schlagSchritt_ = schritt(12904, kept.beatStep);
    felder->addWidget(proTon_, 0, 0);
    felder->addWidget(tonSchritt_, 0, 1);
    felder->addWidget(new QLabel(". Ton"), 0, 2);
    felder->addWidget(proSchlag_, 1, 0);
    felder->addWidget(schlagSchritt_, 1, 1);
    felder->addWidget(new QLabel(". Schlag"), 1, 2);
    l->addLayout(felder);

    auto* knoepfe = new QHBoxLayout;
    auto* okKnopf = new QPushButton(QtMnemonik("~Ok"));
    SetzeId(okKnopf, 1);
    okKnopf->setDefault(true);
    auto* abbruch = new QPushButton(QtMnemonik("~Abbruch"));
    SetzeId(abbruch, 2);
    auto* hilfe = new QPushButton(QtMnemonik("~Hilfe"));
    SetzeId(hilfe, 32);
    for (QPushButton* k : {okKnopf, abbruch, hilfe})
        knoepfe->addWidget(k);
    l->addLayout(knoepfe);
    connect(okKnopf, &QPushButton::clicked, this, &TexterDialog::ok);
    connect(abbruch, &QPushButton::clicked, this, &QDialog::reject);
    connect(hilfe, &QPushButton::clicked, this,
            [this] { emit hilfeAngefordert(hilfepanel::Texter); });
}

TexterDialog::~TexterDialog() = default;

// The record is updated first because the distribution reads its settings from it. The job is
// moved away here, so this slot can serve only one OK per dialog; done(1) comes last and becomes
// the result of exec().
void TexterDialog::ok() {
    TEXTAUSGABE& kept = TexterEinstellungen();
    kept.perTone = proTon_->isChecked() ? 1 : 0;
    kept.perBeat = proSchlag_->isChecked() ? 1 : 0;
    kept.toneStep = static_cast<int16_t>(tonSchritt_->value());
    kept.beatStep = static_cast<int16_t>(schlagSchritt_->value());
    hide();
    VerteileLiedtext(std::move(job_), kept, ui_);
    done(1);
}

// Help is connected before exec(), which blocks until the dialog ends. Results other than 1 count
// as cancelled.
int ZeigeTexter(std::unique_ptr<AUSGABE> job, Oberflaeche* ui, QWidget* owner) {
    TexterDialog dialog(std::move(job), ui, owner);
    VerbindeHilfe(&dialog);
    return dialog.exec() == 1 ? 1 : 0;
}

} // namespace klav
