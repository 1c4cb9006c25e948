/*
 * Asks how the MusiXTeX output is to be generated and then has a worker write it. The dialog edits
 * its own ErzeugenWahl, worked out from the job and the remembered choices. Accepting it stores
 * the result in the job and updates what is remembered. The command then takes a TexAuftrag from
 * the job and runs the worker on that, so the dialog must be accepted first.
 */
#include "typeset/erzeugendialog.h"

#include "common/bearbeit.h"
#include "common/hilferuf.h"
#include "common/qttext.h"
#include "common/statuszeile.h"
#include "common/texte.h"
#include "shell/hilfepanels.h"
#include "typeset/erzeugen.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace klav {

ErzeugenWahl& ErzeugenDialog::Gemerkt() {
    // Created on the first call and shared by all later dialogs; returning a reference lets
    // erzeugen() write to it.
    static ErzeugenWahl gemerkt;
    return gemerkt;
}

// wahl_ belongs to the dialog and the controls' values reach the job only in erzeugen(), so
// cancelling discards them. The job is held by reference and must outlive the dialog.
ErzeugenDialog::ErzeugenDialog(AUSGABE& auftrag, QWidget* eltern)
    : QDialog(eltern), auftrag_(auftrag), wahl_(ErzeugenStart(auftrag, Gemerkt())) {
    setWindowTitle(QtString(Text(txt::ErzeugenTitel)));
    auto* layout = new QVBoxLayout(this);

    auto* art = new QGroupBox(this);
    auto* artLayout = new QVBoxLayout(art);
    partitur_ = new QRadioButton(QText(txt::PartiturAusgeben), art);
    partitur_->setObjectName("partitur");
    einzelstimmen_ = new QRadioButton(QText(txt::EinzelstimmenAusgeben), art);
    einzelstimmen_->setObjectName("einzelstimmen");
    artLayout->addWidget(partitur_);
    artLayout->addWidget(einzelstimmen_);
    (wahl_.partitur ? partitur_ : einzelstimmen_)->setChecked(true);
    // A kind fixed by the job is still shown as selected, but both buttons are locked.
    partitur_->setEnabled(wahl_.artWaehlbar);
    einzelstimmen_->setEnabled(wahl_.artWaehlbar);
    layout->addWidget(art);

    einheitlich_ = new QCheckBox(QText(txt::GroesseEinheitlich), this);
    einheitlich_->setObjectName("einheitlich");
    einheitlich_->setChecked(wahl_.einheitlich);
    anhaengen_ = new QCheckBox(QText(txt::AnDateiAnhaengen), this);
    anhaengen_->setObjectName("anhaengen");
    anhaengen_->setChecked(wahl_.anhaengen);
    anhaengen_->setEnabled(wahl_.anhaengenWaehlbar);
    layout->addWidget(einheitlich_);
    layout->addWidget(anhaengen_);

    auto* zeile = new QHBoxLayout;
    auto* beschriftung = new QLabel(QText(txt::Dateiname), this);
    datei_ = new QLineEdit(QtString(wahl_.datei), this);
    datei_->setObjectName("dateiname");
    // The field holds a whole path: as much as texBase can keep.
    datei_->setMaxLength(259);
    datei_->setEnabled(wahl_.dateiWaehlbar);
    // Wide enough for the whole path (up to a sensible limit); the tooltip always has it.
    const int breite = datei_->fontMetrics().horizontalAdvance(datei_->text()) + 24;
    // With the 24 pixels added, a text 100 wide gives 124 and is raised to 240; one 900 wide is
    // cut to 720.
    datei_->setMinimumWidth(std::clamp(breite, 240, 720));
    datei_->setToolTip(datei_->text());
    connect(datei_, &QLineEdit::textChanged, datei_, &QLineEdit::setToolTip);
    beschriftung->setBuddy(datei_);
    zeile->addWidget(beschriftung);
    zeile->addWidget(datei_, 1);
    layout->addLayout(zeile);

    auto* knoepfe = new QDialogButtonBox(this);
    auto* erzeugen = knoepfe->addButton(QText(txt::KnopfErzeugen), QDialogButtonBox::AcceptRole);
    erzeugen->setObjectName("erzeugen");
    erzeugen->setDefault(true);
    auto* abbruch = knoepfe->addButton(QText(txt::KnopfAbbruch), QDialogButtonBox::RejectRole);
    abbruch->setObjectName("abbruch");
    auto* hilfe = knoepfe->addButton(QText(txt::KnopfHilfe), QDialogButtonBox::HelpRole);
    hilfe->setObjectName("hilfe");
    layout->addWidget(knoepfe);
    // erzeugen() calls accept() itself after storing, so the button box's own accepted signal is
    // left unconnected.
    connect(erzeugen, &QPushButton::clicked, this, &ErzeugenDialog::erzeugen);
    connect(abbruch, &QPushButton::clicked, this, &QDialog::reject);
    connect(hilfe, &QPushButton::clicked, this,
            [this] { emit hilfeAngefordert(hilfepanel::Erzeugen); });
}

void ErzeugenDialog::erzeugen() {
    wahl_.partitur = partitur_->isChecked();
    wahl_.einheitlich = einheitlich_->isChecked();
    wahl_.anhaengen = anhaengen_->isChecked();
    // The bytes need a named variable: constData() points into them until assign has copied them.
    const QByteArray datei = datei_->text().toUtf8();
    wahl_.datei.assign(datei.constData(), static_cast<std::size_t>(datei.size()));
    // Has to happen before accept(), since the caller reads the job as soon as exec returns.
    ErzeugenUebernehmen(auftrag_, wahl_);
    // A choice forced by the job is not remembered as the user's own.
    ErzeugenWahl& gemerkt = Gemerkt();
    if (wahl_.artWaehlbar) gemerkt.partitur = wahl_.partitur;
    // This choice is open for every job and so is always remembered. The file name is not carried
    // over at all.
    gemerkt.einheitlich = wahl_.einheitlich;
    if (wahl_.anhaengenWaehlbar) gemerkt.anhaengen = wahl_.anhaengen;
    accept();
}

bool MusiXTeXErzeugen(QWidget* eltern, Oberflaeche* ui, AUSGABE& auftrag) {
    ErzeugenDialog dialog(auftrag, eltern);
    VerbindeHilfe(&dialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    // The worker sets the score as it is now.
    const TexAuftrag job = NimmTexAuftrag(auftrag);
    Bearbeiten lauf;
    // Captures job by reference, which holds because bearbeite is called in this same function
    // while job is alive.
    lauf.worker = [&job](Bearbeiten& b) { return ErzeugenArbeiter(b, job); };
    // The message appears only if the run reports success; the function returns true either way,
    // because the dialog was accepted.
    if (lauf.bearbeite(ui)) MeldeGeschrieben(ui, txt::TexGeschrieben, job.datei);
    return true;
}

bool MusiXTeXErzeugen(QWidget* eltern, Oberflaeche* ui, KVD& dok, AUSGABE& auftrag) {
    // Must be set before the dialog is built, as its start state is worked out from the job. It
    // stays set after a cancel.
    auftrag.document = &dok;
    return MusiXTeXErzeugen(eltern, ui, auftrag);
}

} // namespace klav
