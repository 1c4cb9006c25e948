/*
 * The options pages for the directories, the TeX environment and the single TeX programs. Each
 * page works on a record owned elsewhere: choices that other fields or pages depend on are written
 * at once by the signal handlers, the remaining texts by Uebernimm or Speichere. The environment
 * and program pages keep a copy from their construction, to which ZeigeRecord returns. When such a
 * page fills its own controls, zeigt_ or a signal blocker keeps this from being taken for input of
 * the user.
 */
#include "shell/optionenseiten.h"

#include "common/prozess.h"
#include "common/qttext.h"
#include "common/steuerid.h"
#include "common/texte.h"
#include "common/textids.h"
#include "shell/hilfepanels.h"
#include "typeset/optionenseiten.h"
#include "typeset/programmsaetze.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace klav {

// --- Directories (8000) ------------------------------------------------------------------

VerzeichnisSeite::VerzeichnisSeite(VERZEICHNISSE& record, QWidget* parent)
    : RecordSeite(record, hilfepanel::Verzeichnisse, parent), kopie_(record) {
    SetzeId(this, 8000);
    auto* layout = new QVBoxLayout(this);
    auto* felder = new QFormLayout;
    felder->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    for (int i = 0; i < VERZEICHNISSE::Anzahl; ++i) {
        // Control ids and label texts both count up with the directory index, so the three orders
        // must stay the same.
        auto* e = MitId(new QLineEdit(this), 8001 + i);
        e->setMaxLength(255);
        eintraege_[i] = e;
        felder->addRow(QText(txt::VerzeichnisKlavaro + i), e);
        // The TeX directories reach the other pages at once, however the text changes.
        if (i == VERZEICHNISSE::TexDateien || i == VERZEICHNISSE::TexSystem)
            connect(e, &QLineEdit::textChanged, this, [this, i](const QString& text) {
                // A result of 0 means that no page has to follow; any other value is passed on as
                // the message for the notebook's frische.
                if (const int n = VerzeichnisEingabe(record_, i, StdString(text))) emit frische(n);
            });
    }
    layout->addLayout(felder);
    layout->addStretch();
    layout->addLayout(Knopfzeile());
    // Filling the fields can already run the handlers above, but nobody is connected to frische
    // yet while the page is being built. The notebook therefore calls its own frische once
    // afterwards.
    Zeige(record);
}

// setText raises textChanged where the text differs, so showing other TeX directories also reaches
// the dependent pages.
void VerzeichnisSeite::Zeige(const VERZEICHNISSE& v) {
    for (int i = 0; i < VERZEICHNISSE::Anzahl; ++i)
        eintraege_[i]->setText(QtString(v.pfad(i)));
}

void VerzeichnisSeite::Uebernimm(VERZEICHNISSE& v) {
    for (int i = 0; i < VERZEICHNISSE::Anzahl; ++i)
        v.setPfad(i, StdString(eintraege_[i]->text()));
}

// --- Environment (8117) ------------------------------------------------------------------

UmgebungsSeite::UmgebungsSeite(OptionenBuch& buch, Oberflaeche* ui, QWidget* parent)
    : EinstellungsSeite(hilfepanel::TexUmgebung, parent), buch_(buch), ui_(ui),
      kopieAn_(buch.musicTeX.customEnvOn()), kopiePfad_(buch.musicTeX.envFilePath()) {
    SetzeId(this, 8117);
    auto* layout = new QVBoxLayout(this);
    benutzer_ = MitId(new QCheckBox(QText(txt::BenutzerdefiniertSatz), this), 8118);
    layout->addWidget(benutzer_);
    auto* felder = new QFormLayout;
    felder->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    datei_ = MitId(new QLineEdit(this), 8120);
    datei_->setMaxLength(259);
    felder->addRow(QText(txt::UmgebungsDatei), datei_);
    layout->addLayout(felder);
    layout->addWidget(new QLabel(QText(txt::Umgebungsvariablen), this));
    text_ = MitId(new QPlainTextEdit(this), 8119);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves on to the next control instead of being written into the text.
    text_->setTabChangesFocus(true);
    layout->addWidget(text_, 1);
    layout->addLayout(Knopfzeile());
    connect(benutzer_, &QCheckBox::toggled, this, [this](bool an) {
        // Zeige sets the check box itself; without this test that would switch the environment
        // again and call Zeige anew.
        if (zeigt_) return;
        SetzeBenutzerUmgebung(ui_, buch_, an);
        Zeige();
    });
    // textEdited comes only from typing, not from setText, so zeigt_ need not be asked here.
    connect(datei_, &QLineEdit::textEdited, this, [this](const QString& pfad) {
        if (buch_.musicTeX.customEnvOn() == 0) return;
        SetzeUmgebungsDatei(ui_, buch_, StdString(pfad));
        // The text shown now comes from the book. Unblocked, it would count as written by the user
        // and set umgebungSchreiben. Zeige is not used, as it would set the path field anew and
        // move the cursor to its end while the user types.
        const QSignalBlocker stumm(text_);
        text_->setPlainText(QtString(buch_.umgebung));
    });
    connect(text_, &QPlainTextEdit::textChanged, this, [this] {
        if (zeigt_) return;
        // What the user writes is his to keep, also over a file that was refused.
        buch_.umgebung = StdString(text_->toPlainText());
        buch_.umgebungSchreiben = true;
    });
    Zeige();
}

// Shows the book in the controls; the file and its text can be edited only while the user's own
// environment is on.
void UmgebungsSeite::Zeige() {
    zeigt_ = true;
    const bool an = buch_.musicTeX.customEnvOn() != 0;
    benutzer_->setChecked(an);
    datei_->setText(QtString(buch_.musicTeX.envFilePath()));
    text_->setPlainText(QtString(buch_.umgebung));
    datei_->setEnabled(an);
    text_->setEnabled(an);
    zeigt_ = false;
}

void UmgebungsSeite::ZeigeRecord() {
    // The path goes back before the switch, because SetzeBenutzerUmgebung gets the whole book and
    // should find the old path in it.
    buch_.musicTeX.setEnvFilePath(kopiePfad_);
    SetzeBenutzerUmgebung(ui_, buch_, kopieAn_ != 0);
    Zeige();
}

// The standard is the switched-off environment; the path is not reset here.
void UmgebungsSeite::ZeigeStandard() {
    SetzeBenutzerUmgebung(ui_, buch_, false);
    Zeige();
}

// The text itself is not taken here: its handler has put every change into buch_.umgebung already.
void UmgebungsSeite::Speichere() {
    buch_.musicTeX.setCustomEnvOn(benutzer_->isChecked() ? 1 : 0);
    buch_.musicTeX.setEnvFilePath(StdString(datei_->text()));
}

// --- Programs (8101, 8102) ---------------------------------------------------------------

ProgrammOptionenSeite::ProgrammOptionenSeite(PROG_PAR& p, int programm, const VERZEICHNISSE& v,
                                             QWidget* parent)
    : EinstellungsSeite(hilfepanel::Programme, parent), p_(p), kopie_(p), index_(programm), v_(v),
      drucker_(programm == MUSICTEX::Drucker1 || programm == MUSICTEX::Drucker2) {
    SetzeId(this, drucker_ ? 8102 : 8101);
    auto* layout = new QVBoxLayout(this);
    auto* felder = new QFormLayout;
    felder->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    const ProgrammSeite s = InitTeXProgramme(p);
    // A label named by the program's own page wins; without one (0) printers and other programs
    // each have their default.
    const int beschriftung = s.beschriftung ? s.beschriftung
                             : drucker_     ? txt::Druckstandard
                                            : txt::Aufloesung;
    saetze_ = MitId(new QComboBox(this), 8110);
    auto* label = MitId(new QLabel(QText(beschriftung), this), 8112);
    label->setBuddy(saetze_);
    felder->addRow(label, saetze_);
    // Only printer pages have these two controls; the functions below test the pointers before
    // they use them.
    if (drucker_) {
        anschluss_ = MitId(new QComboBox(this), 8111);
        felder->addRow(QText(txt::Ausgabeport), anschluss_);
        name_ = MitId(new QLineEdit(this), 8113);
        name_->setMaxLength(static_cast<int>(DruckerNameLaenge));
        felder->addRow(QText(txt::ProgrammName), name_);
    }
    programm_ = MitId(new QLineEdit(this), 8114);
    programm_->setMaxLength(259);
    felder->addRow(QText(txt::ProgrammPfad), programm_);
    fehlt_ = new QLabel(QText(txt::ProgrammFehlt), this);
    fehlt_->setStyleSheet(QStringLiteral("color: #b00000"));
    felder->addRow(QString(), fehlt_);
    parameter_ = MitId(new QLineEdit(this), 8115);
    parameter_->setMaxLength(127);
    felder->addRow(QText(txt::ProgrammParameter), parameter_);
    layout->addLayout(felder);
    auto* gruppe = new QGroupBox(QText(txt::ProgrammSitzung), this);
    auto* knoepfe = new QVBoxLayout(gruppe);
    for (int32_t id : SitzungsArten) {
        // Each button's id is its session type.
        auto* k = MitId(new QRadioButton(QText(SitzungsText(id)), gruppe), id);
        sitzungen_[id] = k;
        knoepfe->addWidget(k);
        connect(k, &QRadioButton::toggled, this, [this, id](bool an) {
            // A change of session raises toggled twice, for the button going off and the one going
            // on; only the latter writes.
            if (an && !zeigt_) p_.setSessionType(id);
        });
    }
    layout->addWidget(gruppe);
    layout->addStretch();
    layout->addLayout(Knopfzeile());

    // activated comes only from a choice of the user, so refilling the list in zeige does not
    // write a preset.
    connect(saetze_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        p_.setPresetIndex(PresetVonAuswahl(p_.programType(), i));
        Frische();
    });
    if (anschluss_)
        connect(anschluss_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
            // A negative index becomes port 0; cast directly, -1 would turn into 65535.
            p_.setPrinterPort(static_cast<uint16_t>(i < 0 ? 0 : i));
            Frische();
        });
    connect(programm_, &QLineEdit::textChanged, this, &ProgrammOptionenSeite::pruefe);
    zeige();
}

// Null for an id that has no button.
QRadioButton* ProgrammOptionenSeite::sitzung(int32_t id) const {
    auto it = sitzungen_.find(id);
    return it == sitzungen_.end() ? nullptr : it->second;
}

// Reads the whole page anew from p_, lists included. Texts typed but not yet stored are replaced.
void ProgrammOptionenSeite::zeige() {
    const ProgrammSeite s = InitTeXProgramme(p_);
    {
        const QSignalBlocker stumm(saetze_);
        saetze_->clear();
        for (const std::string& n : s.saetze)
            saetze_->addItem(QtString(n));
        saetze_->setCurrentIndex(s.auswahl);
    }
    if (anschluss_) {
        const QSignalBlocker stumm(anschluss_);
        anschluss_->clear();
        for (const std::string& n : s.anschluesse)
            anschluss_->addItem(QtString(n));
        anschluss_->setCurrentIndex(s.anschluss);
    }
    zeigeFelder();
    aktiviere();
}

void ProgrammOptionenSeite::zeigeFelder() {
    zeigt_ = true;
    if (name_) name_->setText(QtString(DruckerName(p_.programName())));
    programm_->setText(QtString(p_.programPath()));
    parameter_->setText(QtString(p_.programParameters()));
    // Checking the matching button takes the mark from the one before it.
    for (auto& [id, k] : sitzungen_)
        k->setChecked(id == p_.sessionType());
    zeigt_ = false;
    // Called explicitly, since setText with an unchanged text raises no signal and the notice
    // would keep its old state.
    pruefe();
}

void ProgrammOptionenSeite::aktiviere() {
    const bool frei = ProgrammFelderFrei(p_);
    // The casts give the list one common type; name_ may be null.
    for (QWidget* w : {static_cast<QWidget*>(name_), static_cast<QWidget*>(programm_),
                       static_cast<QWidget*>(parameter_)})
        if (w) w->setEnabled(frei);
    for (auto& [id, k] : sitzungen_)
        k->setEnabled(frei);
    if (anschluss_) anschluss_->setEnabled(AnschlussFrei(p_));
}

// Tests the path as it stands in the field, not the one in the record, so the notice follows each
// key.
void ProgrammOptionenSeite::pruefe() {
    fehlt_->setVisible(!IstAusfuehrbar(StdString(programm_->text())));
}

// Runs after a choice of preset or port and after a change of directories. With free fields the
// user's entries stay; with locked ones the built-in values are set again from the directories in
// v_ and shown.
void ProgrammOptionenSeite::Frische() {
    aktiviere();
    if (ProgrammFelderFrei(p_)) return;
    SetzeTeXProgramme(p_, v_);
    zeigeFelder();
}

void ProgrammOptionenSeite::ZeigeRecord() {
    // p_ is a reference, so this overwrites the record in the book, not just the page.
    p_ = kopie_;
    zeige();
    // The directories may have changed since the copy was made, so a built-in set is derived anew.
    Frische();
}

void ProgrammOptionenSeite::ZeigeStandard() {
    StandardProgramm(p_, index_, v_);
    zeige();
}

// Only the texts are left to store; preset, port and session type were written when they were
// chosen.
void ProgrammOptionenSeite::Speichere() {
    if (name_) p_.setProgramName(DruckerName(StdString(name_->text())));
    p_.setProgramPath(StdString(programm_->text()));
    p_.setProgramParameters(StdString(parameter_->text()));
}

} // namespace klav
