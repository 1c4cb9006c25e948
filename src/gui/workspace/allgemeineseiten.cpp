/*
 * Builds three settings pages and carries values between their controls and a score record. Each
 * constructor creates the controls, connects them and calls Zeige last, so the page opens with the
 * record's values; Uebernimm writes the controls back into a record. Flag boxes report through
 * vorgabe whenever they change, also when Zeige or ZeigeStandard changes them; what the
 * constructor emits reaches no outside listener, since none can be connected yet. On the voice
 * page the interval spin box and list follow each other, and the system number bounds the
 * sub-staff number through the shared systeme_.
 */
#include "workspace/allgemeineseiten.h"

#include "common/qttext.h"
#include "common/steuerid.h"
#include "common/texte.h"
#include "common/textids.h"
#include "shell/hilfepanels.h"
#include "workspace/einstellungsbuch.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace klav {

namespace {

// Fields carry the id of their label's text plus 100.
constexpr int FeldVersatz = 100;

QLineEdit* textFeld(QWidget* eltern, int label, int laenge) {
    auto* f = MitId(new QLineEdit(eltern), label + FeldVersatz);
    f->setMaxLength(laenge);
    f->setMinimumWidth(f->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 40);
    return f;
}

QCheckBox* flagge(QWidget* eltern, int text) {
    return MitId(new QCheckBox(QText(text), eltern), text);
}

} // namespace

// --- Piece (1101) --------------------------------------------------------------------

StueckSeite::StueckSeite(STUECK& kopf, QWidget* parent)
    : RecordSeite(kopf, hilfepanel::StueckAllgemein, parent) {
    SetzeId(this, 1101);
    auto* haupt = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    titel_ = textFeld(this, txt::StueckTitelFeld, 127);
    komponist_ = textFeld(this, txt::StueckKomponistFeld, 127);
    form->addRow(QText(txt::StueckTitelFeld), titel_);
    form->addRow(QText(txt::StueckKomponistFeld), komponist_);
    haupt->addLayout(form);
    layout_ = flagge(this, txt::StandardlayoutBenutzen);
    systeme_ = flagge(this, txt::StandardsystemeBenutzen);
    dynamik_ = flagge(this, txt::StandarddynamikBenutzen);
    kanaele_ = flagge(this, txt::StandardkanaeleBenutzen);
    // The first element names the pair type and the braced ones follow it. block = block gives the
    // lambda its own copy, which outlives the loop variable.
    for (auto [box, block] : {std::pair{layout_, Block::Layout},
                              {systeme_, Block::Systeme},
                              {dynamik_, Block::Dynamik},
                              {kanaele_, Block::Kanaele}}) {
        haupt->addWidget(box);
        connect(box, &QCheckBox::toggled, this,
                [this, block = block](bool an) { emit vorgabe(block, an); });
    }
    haupt->addStretch();
    haupt->addLayout(Knopfzeile());
    // Last, because it needs every control; with the connections in place, a flag set in the
    // record already emits vorgabe here.
    Zeige(record_);
}

void StueckSeite::Zeige(const STUECK& p) {
    titel_->setText(QtString(p.title()));
    komponist_->setText(QtString(p.composer()));
    layout_->setChecked(p.useDefaultLayout() != 0);
    systeme_->setChecked(p.useDefaultSystems() != 0);
    dynamik_->setChecked(p.useDefaultDynamics() != 0);
    kanaele_->setChecked(p.useDefaultChannels() != 0);
}

void StueckSeite::ZeigeStandard() {
    for (QCheckBox* b : {layout_, systeme_, dynamik_, kanaele_})
        b->setChecked(false);
}

// Flags are written as exactly 0 or 1, although Zeige takes any non-zero value as set.
void StueckSeite::Uebernimm(STUECK& p) {
    p.setTitle(StdString(titel_->text()));
    p.setComposer(StdString(komponist_->text()));
    p.setUseDefaultLayout(layout_->isChecked() ? 1 : 0);
    p.setUseDefaultSystems(systeme_->isChecked() ? 1 : 0);
    p.setUseDefaultDynamics(dynamik_->isChecked() ? 1 : 0);
    p.setUseDefaultChannels(kanaele_->isChecked() ? 1 : 0);
}

void FuelleStueckDlg(StueckSeite* seite, const STUECK& p) {
    seite->Zeige(p);
}

// --- Movement (1151) -----------------------------------------------------------------

SatzSeite::SatzSeite(SATZ& kopf, QWidget* parent)
    : RecordSeite(kopf, hilfepanel::SatzAllgemein, parent) {
    SetzeId(this, 1151);
    auto* haupt = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    titel_ = textFeld(this, txt::SatzTitelFeld, 127);
    komponist_ = textFeld(this, txt::SatzKomponistFeld, 127);
    form->addRow(QText(txt::SatzTitelFeld), titel_);
    form->addRow(QText(txt::SatzKomponistFeld), komponist_);
    haupt->addLayout(form);
    systeme_ = flagge(this, txt::StueckSystemeBenutzen);
    dynamik_ = flagge(this, txt::StueckDynamikBenutzen);
    kanaele_ = flagge(this, txt::StueckKanaeleBenutzen);
    for (auto [box, block] : {std::pair{systeme_, Block::Systeme},
                              {dynamik_, Block::Dynamik},
                              {kanaele_, Block::Kanaele}}) {
        haupt->addWidget(box);
        connect(box, &QCheckBox::toggled, this,
                [this, block = block](bool an) { emit vorgabe(block, an); });
    }
    haupt->addStretch();
    haupt->addLayout(Knopfzeile());
    Zeige(record_);
}

void SatzSeite::Zeige(const SATZ& s) {
    titel_->setText(QtString(s.title()));
    komponist_->setText(QtString(s.composer()));
    systeme_->setChecked(s.usePieceSystems() != 0);
    dynamik_->setChecked(s.usePieceDynamics() != 0);
    kanaele_->setChecked(s.usePieceChannels() != 0);
}

// Inheriting is the default here, where the piece page's default is not to.
void SatzSeite::ZeigeStandard() {
    for (QCheckBox* b : {systeme_, dynamik_, kanaele_})
        b->setChecked(true);
}

void SatzSeite::Uebernimm(SATZ& s) {
    s.setTitle(StdString(titel_->text()));
    s.setComposer(StdString(komponist_->text()));
    s.setUsePieceSystems(systeme_->isChecked() ? 1 : 0);
    s.setUsePieceDynamics(dynamik_->isChecked() ? 1 : 0);
    s.setUsePieceChannels(kanaele_->isChecked() ? 1 : 0);
}

void FuelleSatzDlg(SatzSeite* seite, const SATZ& s) {
    seite->Zeige(s);
}

// --- Voice (1202) --------------------------------------------------------------------

StimmeSeite::StimmeSeite(STIMME& kopf, SYSTEME& systeme, QWidget* parent)
    : RecordSeite(kopf, hilfepanel::StimmeAllgemein, parent), systeme_(systeme) {
    SetzeId(this, 1202);
    auto* haupt = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    int zeile = 0;
    // zeile is captured by reference: the label lands on the current row, and the last control of
    // each row moves on with zeile++.
    auto label = [&](int text) { g->addWidget(new QLabel(QText(text), this), zeile, 0); };

    label(txt::StimmeNameFeld);
    name_ = textFeld(this, txt::StimmeNameFeld, 127);
    g->addWidget(name_, zeile++, 1, 1, 3);

    label(txt::IntervallFeld);
    intervall_ = MitId(new QSpinBox(this), txt::IntervallFeld + FeldVersatz);
    intervall_->setRange(-12, 12);
    g->addWidget(intervall_, zeile, 1);
    g->addWidget(new QLabel(QText(txt::EinheitHalbton), this), zeile, 2);
    intervalle_ = MitId(new QComboBox(this), txt::EinheitHalbton + FeldVersatz);
    for (int i = 0; i < IntervallAnzahl; ++i)
        intervalle_->addItem(QtString(Text(IntervallText(i))));
    g->addWidget(intervalle_, zeile++, 3);

    label(txt::MidiKanalFeld);
    kanal_ = MitId(new QSpinBox(this), txt::MidiKanalFeld + FeldVersatz);
    // Shown from 1, stored from 0: stored channel 9 appears as 10, and Uebernimm takes the 1 off
    // again.
    kanal_->setRange(1, 16);
    g->addWidget(kanal_, zeile++, 1);

    label(txt::WavInstrumentFeld);
    wav_ = MitId(new QComboBox(this), txt::WavInstrumentFeld + FeldVersatz);
    // The line edit exists only once the box is editable, so its length limit has to come after;
    // NoInsert keeps typed names out of the list.
    wav_->setEditable(true);
    wav_->setInsertPolicy(QComboBox::NoInsert);
    wav_->lineEdit()->setMaxLength(259);
    g->addWidget(wav_, zeile++, 1, 1, 3);

    label(txt::SystemNummerFeld);
    system_ = MitId(new QSpinBox(this), txt::SystemNummerFeld + FeldVersatz);
    g->addWidget(system_, zeile++, 1);
    label(txt::UntersystemFeld);
    untersystem_ = MitId(new QSpinBox(this), txt::UntersystemFeld + FeldVersatz);
    g->addWidget(untersystem_, zeile, 1);
    neuesUntersystem_ =
        MitId(new QPushButton(QText(txt::NeuesUntersystem), this), txt::NeuesUntersystem);
    neuesUntersystem_->setToolTip(QtOhneMnemonik(Text(txt::NeuesUntersystemTipp)));
    // Otherwise Enter in a field of a dialog could press this button and add a sub-staff.
    neuesUntersystem_->setAutoDefault(false);
    g->addWidget(neuesUntersystem_, zeile++, 2, 1, 2, Qt::AlignLeft);

    label(txt::HalsRichtungFeld);
    haelse_ = new QButtonGroup(this);
    auto* richtungen = new QHBoxLayout;
    // The button id is the stem direction as stored, 0 to 2, and the three texts have consecutive
    // ids from HalsBeide.
    for (int i = 0; i < 3; ++i) {
        auto* r = MitId(new QRadioButton(QText(txt::HalsBeide + i), this), txt::HalsBeide + i);
        haelse_->addButton(r, i);
        richtungen->addWidget(r);
    }
    richtungen->addStretch();
    g->addLayout(richtungen, zeile++, 1, 1, 3);
    g->setColumnStretch(3, 1);
    haupt->addLayout(g);

    dynamik_ = flagge(this, txt::SatzdynamikBenutzen);
    haupt->addWidget(dynamik_);
    haupt->addStretch();
    haupt->addLayout(Knopfzeile());

    // At least 1, so the range stays valid without any system. Set before the connections, so
    // folgeSystem first runs in Zeige.
    system_->setRange(1, std::max(1, SystemAnzahl(systeme_)));
    // The blocker keeps the list from answering with its own setValue while it follows the spin
    // box.
    connect(intervall_, &QSpinBox::valueChanged, this, [this](int v) {
        const QSignalBlocker sperre(intervalle_);
        intervalle_->setCurrentIndex(IntervallEintrag(v));
    });
    connect(intervalle_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0) intervall_->setValue(IntervallTranspose(i));
    });
    connect(system_, &QSpinBox::valueChanged, this, &StimmeSeite::folgeSystem);
    connect(neuesUntersystem_, &QPushButton::clicked, this, &StimmeSeite::neuesUntersystem);
    connect(dynamik_, &QCheckBox::toggled, this,
            [this](bool an) { emit vorgabe(Block::Dynamik, an); });
    Zeige(record_);
}

// setRange pulls the current number into the new range: sub-staff 2 becomes 1 when the chosen
// system has only one.
void StimmeSeite::folgeSystem() {
    const int anzahl = UntersystemAnzahl(systeme_, system_->value());
    untersystem_->setRange(1, std::max(1, anzahl));
    neuesUntersystem_->setEnabled(anzahl < MaxUntersysteme);
}

// A second staff without the piece's staff-systems page first: the system gets one
// more, and the voice goes onto it.
void StimmeSeite::neuesUntersystem() {
    // Takes over a number still being typed, so the sub-staff goes to the system the field shows.
    system_->interpretText();
    // systeme_ is changed at once, not at Uebernimm; 0 means that none was added and the page
    // stays as it is.
    const int neu = NeuesUntersystem(systeme_, system_->value());
    if (!neu) return;
    // The range has to grow first: with one sub-staff so far, setValue(2) would be cut back to 1.
    folgeSystem();
    untersystem_->setValue(neu);
}

void StimmeSeite::Zeige(const STIMME& v) {
    name_->setText(QtString(v.name()));
    intervall_->setValue(v.transpose());
    // Set directly because setValue emits nothing for an unchanged value: a new page already
    // stands at 0, and the list would stay at its first entry. Reading the spin box gives the
    // value as bounded to -12 to 12.
    intervalle_->setCurrentIndex(IntervallEintrag(intervall_->value()));
    kanal_->setValue(v.midiChannel() + 1);
    wav_->setEditText(QtString(v.waveInstrument()));
    system_->setValue(v.system());
    // Called directly too, since an unchanged system number emits no signal; the range must fit
    // before the sub-staff is set, or the value could be cut to the former range.
    folgeSystem();
    untersystem_->setValue(v.subSystem());
    // A stored direction without a button is shown as 0.
    if (QAbstractButton* b = haelse_->button(v.stemDirection()))
        b->setChecked(true);
    else
        haelse_->button(0)->setChecked(true);
    dynamik_->setChecked(v.useMovementDynamics() != 0);
}

void StimmeSeite::ZeigeStandard() {
    kanal_->setValue(1);
    wav_->setEditText(QString());
    system_->setValue(1);
    untersystem_->setValue(1);
    haelse_->button(0)->setChecked(true);
    dynamik_->setChecked(true);
}

void StimmeSeite::Uebernimm(STIMME& v) {
    // Text typed but not yet taken over counts as well; system_ comes before untersystem_, whose
    // range depends on it.
    for (QSpinBox* spin : {intervall_, kanal_, system_, untersystem_})
        spin->interpretText();
    v.setName(StdString(name_->text()));
    v.setTranspose(static_cast<int8_t>(intervall_->value()));
    v.setMidiChannel(static_cast<uint8_t>(kanal_->value() - 1));
    v.setWaveInstrument(StdString(wav_->currentText()));
    v.setSystem(static_cast<uint8_t>(system_->value()));
    v.setSubSystem(static_cast<uint8_t>(untersystem_->value()));
    // One button is checked since Zeige ran in the constructor, so checkedId is 0 to 2 and not -1.
    v.setStemDirection(static_cast<uint8_t>(haelse_->checkedId()));
    v.setUseMovementDynamics(dynamik_->isChecked() ? 1 : 0);
}

// Returns the stored value, which can differ from the button shown when Zeige fell back to 0.
int FuelleStimmeDlg(StimmeSeite* seite, const STIMME& v) {
    seite->Zeige(v);
    return v.stemDirection();
}

} // namespace klav
