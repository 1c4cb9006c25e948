/*
 * Builds three tool dialogs and runs them through one shared template. A dialog's controls write
 * their value into job.parameter as they change. Uebernehmen then locks controls, fills job.mode
 * where the tool has a choice to store, and says whether there is anything to do. The lambda
 * handed to the base constructor turns parameter and mode into the call of the matching thread
 * function. The remaining three commands offer no choices and run their tool directly on the job.
 */
#include "tools/werkzeugdialoge.h"

#include "common/hilferuf.h"
#include "shell/hilfepanels.h"

#include "common/qttext.h"
#include "common/steuerid.h"
#include "common/systemablage.h"
#include "common/texte.h"
#include "tools/teilen.h"
#include "tools/transponieren.h"
#include "tools/werkzeugbefehle.h"
#include "workspace/ausgabe.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace klav {

namespace {

// The pitch list of the split dialog: a spin field over the index showing the name.
class TonSpinBox : public QSpinBox {
  public:
    // The range bounds the indices that reach TeilenTonName, and job.parameter with them, to 0 to
    // 191.
    explicit TonSpinBox(QWidget* eltern) : QSpinBox(eltern) { setRange(0, 191); }

  protected:
    QString textFromValue(int wert) const override {
        return QString::fromStdString(TeilenTonName(wert));
    }
    // A negative index means the name is unknown; the current value is then kept, so an unfinished
    // entry cannot move the pitch.
    int valueFromText(const QString& text) const override {
        int i = TeilenTonIndex(text.trimmed().toStdString());
        return i < 0 ? value() : i;
    }
    // A half-typed name counts as Intermediate. Invalid would make the spin box refuse the
    // keystroke, and a name of several characters could not be typed.
    QValidator::State validate(QString& text, int&) const override {
        return TeilenTonIndex(text.trimmed().toStdString()) >= 0 ? QValidator::Acceptable
                                                                 : QValidator::Intermediate;
    }
};

template <class Dialog, class... Rest> bool Befehl(QWidget* owner, AUSGABE& job, Rest... rest) {
    FensterOberflaeche ui(owner);
    // A failed check ends the command before a dialog exists, so the job keeps its parameter and
    // mode.
    if (!WerkzeugBereit(&job, &ui)) return false;
    // The constructor already stores its start value in job.parameter, so even a cancelled dialog
    // leaves the job changed.
    Dialog dialog(owner, job, rest...);
    VerbindeHilfe(&dialog);
    dialog.exec();
    // exec can return while the worker still runs. The wait has to come before the dialog goes out
    // of scope, because the worker works on the snapshot the dialog holds.
    dialog.WarteAufWorker();
    return dialog.gestartet();
}

} // namespace

OktaveDialog::OktaveDialog(QWidget* owner, AUSGABE& job)
    : WerkzeugDialog(owner, job, QtString("Oktave verändern"), hilfepanel::Oktave,
                     [](Schnappschuss& bild, int32_t parameter, uint8_t, const Weiter& weiter,
                        Oberflaeche* ui) { OktaveThread(bild, parameter, weiter, ui); }) {
    SetzeId(this, 12760);
    auto* zeile = new QHBoxLayout;
    oktave = new QSpinBox(this);
    oktave->setObjectName("oktave");
    oktave->setRange(-15, 15);
    // Set before the signal is connected, so the lambda below does not see it; the job therefore
    // gets the same 1 by hand.
    oktave->setValue(1);
    job.parameter = 1;
    connect(oktave, qOverload<int>(&QSpinBox::valueChanged), this,
            [this](int w) { job_.parameter = w; });
    zeile->addWidget(new QLabel(QtString("Oktavänderung:"), this));
    zeile->addWidget(oktave);
    inhalt()->addLayout(zeile);
}

// The parameter has followed the spin box through its signal and needs no reading here. A change
// of 0 octaves returns false, so no worker is needed.
bool OktaveDialog::Uebernehmen() {
    oktave->setEnabled(false);
    return job_.parameter != 0;
}

TransponierDialog::TransponierDialog(QWidget* owner, AUSGABE& job)
    : WerkzeugDialog(
          owner, job, QtString("Transponieren"), hilfepanel::Transponieren,
          [](Schnappschuss& bild, int32_t parameter, uint8_t mode, const Weiter& weiter,
             Oberflaeche* ui) { TransponiereThread(bild, parameter, mode != 0, weiter, ui); }) {
    SetzeId(this, 12800);
    inhalt()->addWidget(new QLabel(QtString("Intervall:"), this));
    auto* zeile = new QHBoxLayout;
    halbtoene = new QSpinBox(this);
    halbtoene->setObjectName("halbtoene");
    halbtoene->setRange(-12, 12);
    zeile->addWidget(halbtoene);
    zeile->addWidget(new QLabel(QtString("HT."), this));
    inhalt()->addLayout(zeile);
    intervalle = new QListWidget(this);
    intervalle->setObjectName("intervalle");
    // Row and semitones mirror each other: 12 lands in row 0, 0 in row 12 and -12 in row 24.
    for (int n = 12; n >= -12; --n) {
        Intervall iv;
        HoleIntervall(n, iv);
        intervalle->addItem(QtString(Text(iv.namensText)));
    }
    inhalt()->addWidget(intervalle);
    tonartAendern = new QCheckBox(QtString("Tonart ändern"), this);
    tonartAendern->setObjectName("tonartAendern");
    tonartAendern->setChecked(true);
    inhalt()->addWidget(tonartAendern);
    // The spin box starts at 0, which is row 12. All three are brought into step before the
    // connections exist.
    job.parameter = 0;
    intervalle->setCurrentRow(12);
    // Spin box and list set each other, and the comparison ends the circle: 3 semitones select row
    // 9, whose handler computes 12 - 9 = 3, finds the spin box there already and stops.
    connect(halbtoene, qOverload<int>(&QSpinBox::valueChanged), this, [this](int s) {
        job_.parameter = s;
        if (intervalle->currentRow() != 12 - s) intervalle->setCurrentRow(12 - s);
    });
    connect(intervalle, &QListWidget::currentRowChanged, this, [this](int i) {
        // The row is -1 when the list has no current line; that must not be taken for 13
        // semitones.
        if (i >= 0 && halbtoene->value() != 12 - i) halbtoene->setValue(12 - i);
    });
}

bool TransponierDialog::Uebernehmen() {
    halbtoene->setEnabled(false);
    intervalle->setEnabled(false);
    job_.mode = tonartAendern->isChecked() ? 1 : 0;
    return job_.parameter != 0;
}

// The lambda keeps the bare pointer, so the clipboard must outlive the worker and not just this
// constructor.
TeilenDialog::TeilenDialog(QWidget* owner, AUSGABE& job, Zwischenablage* ablage)
    : WerkzeugDialog(owner, job, QtString("Teilen einer Stimme"), hilfepanel::Teilen,
                     [ablage](Schnappschuss& bild, int32_t parameter, uint8_t mode,
                              const Weiter& weiter, Oberflaeche* ui) {
                         TeilenThread(bild, parameter, mode != 0, weiter, ui, ablage);
                     }) {
    SetzeId(this, 12200);
    auto* zeile = new QHBoxLayout;
    teilenAb = new TonSpinBox(this);
    teilenAb->setObjectName("teilenAb");
    teilenAb->setValue(TeilenStart);
    job.parameter = TeilenStart;
    connect(teilenAb, qOverload<int>(&QSpinBox::valueChanged), this,
            [this](int i) { job_.parameter = i; });
    zeile->addWidget(new QLabel(QtString("Teilen ab:"), this));
    zeile->addWidget(teilenAb);
    inhalt()->addLayout(zeile);
    hoehere = new QRadioButton(QtString("Höhere Noten"), this);
    hoehere->setObjectName("hoehere");
    hoehere->setChecked(true);
    tiefere = new QRadioButton(QtString("Tiefere Noten"), this);
    tiefere->setObjectName("tiefere");
    inhalt()->addWidget(hoehere);
    inhalt()->addWidget(tiefere);
    inhalt()->addWidget(new QLabel(QtString("in die Zwischenablage legen"), this));
}

// Any pitch is a valid split point, so unlike the other two dialogs this one has no value that
// means nothing to do.
bool TeilenDialog::Uebernehmen() {
    teilenAb->setEnabled(false);
    hoehere->setEnabled(false);
    tiefere->setEnabled(false);
    job_.mode = hoehere->isChecked() ? 1 : 0;
    return true;
}

bool OktaveBefehl(QWidget* owner, AUSGABE& job) {
    return Befehl<OktaveDialog>(owner, job);
}

bool TransponierenBefehl(QWidget* owner, AUSGABE& job) {
    return Befehl<TransponierDialog>(owner, job);
}

bool TeilenBefehl(QWidget* owner, AUSGABE& job) {
    // May live on the stack because Befehl returns only after waiting for the worker that uses it.
    SystemZwischenablage ablage;
    return Befehl<TeilenDialog>(owner, job, static_cast<Zwischenablage*>(&ablage));
}

bool TaktstricheAusrechnenBefehl(QWidget* owner, AUSGABE& job) {
    FensterOberflaeche ui(owner);
    return TaktstricheAusrechnen(&job, &ui);
}

bool TaktstricheLoeschenBefehl(QWidget* owner, AUSGABE& job) {
    FensterOberflaeche ui(owner);
    return TaktstricheLoeschen(&job, &ui);
}

bool NotenAbstaendeBefehl(QWidget* owner, AUSGABE& job) {
    FensterOberflaeche ui(owner);
    return NotenAbstaendeKorrigierenBefehl(&job, &ui);
}

} // namespace klav
