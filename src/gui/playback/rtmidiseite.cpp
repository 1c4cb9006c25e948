/*
 * Lets the user edit one external program record through two text fields, a check box and a column
 * of radio buttons for the session type. Zeige fills the controls from a record, and Speichere
 * writes them back through record_, a reference to the caller's record. The session type travels
 * in sitzung_, which Zeige and the button handlers set, so saving does not ask the buttons.
 */
#include "playback/rtmidiseite.h"

#include "common/qttext.h"
#include "common/steuerid.h"
#include "common/textids.h"
#include "shell/hilfepanels.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace klav {

RTMidiSeite::RTMidiSeite(PROG_PAR* record, QWidget* parent)
    : EinstellungsSeite(hilfepanel::ExternerSequencer, parent), record_(*record) {
    SetzeId(this, 16001);
    auto* layout = new QVBoxLayout(this);
    auto* felder = new QFormLayout;
    programm_ = MitId(new QLineEdit(this), 8114);
    programm_->setMaxLength(259);
    parameter_ = MitId(new QLineEdit(this), 8115);
    parameter_->setMaxLength(127);
    felder->addRow(QText(txt::RTMidiProgramm), programm_);
    felder->addRow(QText(txt::RTMidiParameter), parameter_);
    layout->addLayout(felder);
    typ2_ = MitId(new QCheckBox(QText(txt::RTMidiTyp2), this), 16003);
    layout->addWidget(typ2_);
    auto* gruppe = new QGroupBox(this);
    auto* knoepfe = new QVBoxLayout(gruppe);
    for (int typ : SitzungsArten) {
        // Each button's id is its session type.
        auto* k = MitId(new QRadioButton(QText(SitzungsText(typ)), gruppe), typ);
        sitzungen_[typ] = k;
        knoepfe->addWidget(k);
        connect(k, &QRadioButton::toggled, this, [this, typ](bool an) {
            // A change of button emits toggled twice, and the button going off must not overwrite
            // the new type.
            if (an) sitzung_ = typ;
        });
    }
    layout->addWidget(gruppe);
    layout->addStretch();
    layout->addLayout(Knopfzeile());
    // Zeige writes to the fields and buttons, so they must all exist by now.
    Zeige(record_);
}

QRadioButton* RTMidiSeite::sitzung(int typ) const {
    auto it = sitzungen_.find(typ);
    return it == sitzungen_.end() ? nullptr : it->second;
}

void RTMidiSeite::Zeige(const PROG_PAR& r) {
    programm_->setText(QtString(r.programPath()));
    parameter_->setText(QtString(r.programParameters()));
    typ2_->setChecked(r.supportsType2() != 0);
    // A type that no button carries stays in sitzung_, so Speichere returns it unchanged unless
    // the user picks a button.
    sitzung_ = r.sessionType();
    for (auto& [typ, k] : sitzungen_)
        k->setChecked(typ == sitzung_);
}

void RTMidiSeite::Speichere() {
    record_.setProgramPath(StdString(programm_->text()));
    record_.setProgramParameters(StdString(parameter_->text()));
    record_.setSupportsType2(typ2_->isChecked() ? 1 : 0);
    record_.setSessionType(sitzung_);
}

} // namespace klav
