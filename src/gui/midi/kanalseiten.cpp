/*
 * Three pages edit a KANAL_EINST record: the instrument with a test playback, the pitch wheel and
 * controller values of a channel, and the names and numbers of the controllers. They differ in
 * when an edit reaches the record. The instrument page keeps a selection in its list until the
 * channel changes, a test starts or the page is stored; the other two write as the user edits.
 * Each page therefore copies what it needs at construction, and ZeigeRecord goes back to that
 * copy. Which fields are usable is worked out again from the record and aktiv_.
 */
#include "midi/kanalseiten.h"

#include "common/guithread.h"
#include "common/qttext.h"
#include "common/steuerid.h"
#include "common/texte.h"
#include "common/textids.h"
#include "midi/kanaltest.h"
#include "midi/kanalwerte.h"
#include "playback/sequencer.h"
#include "shell/hilfepanels.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <QValidator>

#include <cstdio>

namespace klav {

namespace {

QSlider* regler(QWidget* eltern, int id) {
    auto* r = MitId(new QSlider(Qt::Horizontal, eltern), id);
    r->setRange(0, 127);
    r->setTickPosition(QSlider::TicksBelow);
    r->setTickInterval(16);
    return r;
}

// A slider under its label with the scale texts under its ends (and middle).
void reglerZeile(QGridLayout* g, int zeile, QWidget* eltern, int label, QSlider* r,
                 std::initializer_list<int> skala) {
    // A slider takes two grid rows, zeile for label and slider and the next for the scale, so
    // callers advance by two. With three texts the stretches put the second in the middle; an
    // empty list leaves the scale row without text.
    g->addWidget(new QLabel(QText(label), eltern), zeile, 0);
    g->addWidget(r, zeile, 1);
    auto* texte = new QHBoxLayout;
    bool erstes = true;
    for (int id : skala) {
        if (!erstes) texte->addStretch();
        erstes = false;
        texte->addWidget(new QLabel(QText(id), eltern));
    }
    g->addLayout(texte, zeile + 1, 1);
}

// A controller number field: digits up to 127 only, so that a larger number cannot
// be typed at all (QIntValidator lets a three-digit number through as unfinished).
class ReglerNummerPruefung : public QValidator {
  public:
    using QValidator::QValidator;
    // An empty field counts as unfinished so that the user can clear it before typing a new
    // number. With "12" in the field, a typed 8 would make 128, which is refused, and "12" stays.
    State validate(QString& text, int&) const override {
        if (text.isEmpty()) return Intermediate;
        for (QChar c : text)
            if (!c.isDigit()) return Invalid;
        return text.toInt() <= GroessteReglerNummer ? Acceptable : Invalid;
    }
};

} // namespace

// --- Instrument and test (5100) ----------------------------------------------------

InstrumentSeite::InstrumentSeite(KANAL_EINST& record, Oberflaeche* ui, QWidget* parent)
    : KanalSeite(record, hilfepanel::Kanal, parent), ui_(ui) {
    SetzeId(this, 5100);
    // Remembers the programs of all channels, not just the shown one, because switching channels
    // writes selections into the record. ZeigeRecord needs the values from before that.
    for (int c = 0; c < KANAL_EINST::Kanaele; ++c)
        programme_[static_cast<std::size_t>(c)] = record.program(c);
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(new QLabel(QText(txt::FeldInstrument), this));
    liste_ = MitId(new QListWidget(this), 5101);
    // The numbers are right-aligned in three characters, which needs even widths.
    liste_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Row n must stay program n: waehle uses the program number directly as the row.
    for (int n = 0; n < 128; ++n)
        liste_->addItem(QtString(InstrumentEintrag(n)));
    haupt->addWidget(liste_, 1);
    auto* test = new QGroupBox(QText(txt::GruppeKanaltest), this);
    auto* knoepfe = new QHBoxLayout(test);
    start_ = MitId(new QPushButton(QText(txt::KnopfStart), test), 5102);
    stop_ = MitId(new QPushButton(QText(txt::KnopfStop), test), 5103);
    for (QPushButton* k : {start_, stop_}) {
        k->setAutoDefault(false);
        knoepfe->addWidget(k);
    }
    knoepfe->addStretch();
    haupt->addWidget(test);
    haupt->addLayout(Knopfzeile());
    connect(start_, &QPushButton::clicked, this, &InstrumentSeite::Start);
    connect(stop_, &QPushButton::clicked, this, &InstrumentSeite::Stop);
    Zeige(record_);
    setzeKnoepfe();
}

// A running test is ended here so that its player is stopped and its file removed. The buttons
// that Stop updates still exist at this point, as child widgets are deleted later by the base
// class.
InstrumentSeite::~InstrumentSeite() {
    if (spielt_) Stop();
}

void InstrumentSeite::waehle(int program) {
    liste_->setCurrentRow(program);
    liste_->scrollToItem(liste_->currentItem(), QAbstractItemView::PositionAtCenter);
}

// The program is read back from the text of the selected entry, so this has to match the format
// that InstrumentEintrag writes. Without a selection an empty text is converted.
void InstrumentSeite::nimmProgramm() {
    const QListWidgetItem* e = liste_->currentItem();
    record_.setProgram(kanal_, ProgrammVonEintrag(e ? StdString(e->text()) : std::string()));
}

void InstrumentSeite::Zeige(const KANAL_EINST& k) {
    waehle(k.program(kanal_));
}

// The parameter is unused because nimmProgramm writes to record_ itself. Storing the page also
// ends a running test.
void InstrumentSeite::Uebernimm(KANAL_EINST&) {
    nimmProgramm();
    if (spielt_) Stop();
}

void InstrumentSeite::ZeigeKanal(int c) {
    // Must run before kanal_ changes. Going from channel 2 to 5, the selected row belongs to
    // channel 2; stored afterwards, it would overwrite the program of channel 5.
    nimmProgramm();
    kanal_ = c;
    Zeige(record_);
}

// Changes only the selection. The record follows at the next nimmProgramm, while ZeigeStandard
// writes it at once.
void InstrumentSeite::ZeigeRecord() {
    waehle(programme_[static_cast<std::size_t>(kanal_)]);
}

void InstrumentSeite::ZeigeStandard() {
    // The default program is eight times the channel, counted from 0: channel 3 gets 24 and
    // channel 15 gets 120.
    record_.setProgram(kanal_, static_cast<uint8_t>(8 * kanal_));
    waehle(record_.program(kanal_));
}

void InstrumentSeite::setzeKnoepfe() {
    // A test can start only where a device can play it.
    start_->setEnabled(aktiv_ && !spielt_ && MMPMInst());
    stop_->setEnabled(aktiv_ && spielt_);
}

void InstrumentSeite::AktiviereFelder(bool an) {
    aktiv_ = an;
    liste_->setEnabled(an);
    setzeKnoepfe();
}

void InstrumentSeite::Start() {
    // The selection is stored first so that the test file is made with the instrument now shown.
    // An empty file name means that no test was made, and the page stays as it was.
    nimmProgramm();
    testDatei_ = ErzeugeKanalTest(ui_, record_, kanal_);
    if (testDatei_.empty()) return;
    spielt_ = true;
    setzeKnoepfe();
    // The end of the music is told on the device's thread; the page ends the test on its own.
    spieler_ = SpieleDatei(ui_, testDatei_, HoleSequencer().standard,
                           [this] { SpaeterImGuiThread(this, [this] { Stop(); }); });
    if (spieler_)
        spieler_->SetMidiVolume(100, 0);
    else
        Stop(); // the device said why
}

// Also serves as cleanup after a failed start, and can be called again when nothing plays: the
// player may be null and the file name empty. The player is stopped and released before the file
// it plays is removed.
void InstrumentSeite::Stop() {
    spielt_ = false;
    setzeKnoepfe();
    if (spieler_) spieler_->Stop();
    spieler_.reset();
    if (!testDatei_.empty()) std::remove(testDatei_.c_str());
    testDatei_.clear();
}

void EnableKanalEinstellungen1Dlg(InstrumentSeite* seite, bool an) {
    seite->SetzeAktiv(an);
}

// --- Pitch wheel and controllers (5200) --------------------------------------------

KanalReglerSeite::KanalReglerSeite(KANAL_EINST& record, QWidget* parent)
    : KanalSeite(record, hilfepanel::Kanal, parent), kopie_(record) {
    // The initializer list has already copied the record into kopie_. As the controls below write
    // straight into the record, this copy is the only source for ZeigeRecord.
    SetzeId(this, 5200);
    auto* haupt = new QVBoxLayout(this);
    auto* ton = new QGroupBox(QText(txt::GruppeTonhoehe), this);
    auto* tg = new QGridLayout(ton);
    tonAn_ = MitId(new QCheckBox(QText(txt::TonhoeheAktiv), ton), 5201);
    tonGrob_ = regler(ton, 5202);
    tonFein_ = regler(ton, 5203);
    tg->addWidget(tonAn_, 0, 0, 1, 2);
    reglerZeile(tg, 1, ton, txt::TonhoeheGrob, tonGrob_,
                {txt::SkalaMinus100, txt::SkalaNull, txt::SkalaPlus100});
    reglerZeile(tg, 3, ton, txt::TonhoeheFein, tonFein_, {});
    haupt->addWidget(ton);

    auto* kw = new QGroupBox(QText(txt::GruppeKontrollwechsel), this);
    auto* kg = new QGridLayout(kw);
    liste_ = MitId(new QListWidget(kw), 5205);
    reglerAn_ = MitId(new QCheckBox(QText(txt::ReglerAktiv), kw), 5206);
    reglerGrob_ = regler(kw, 5207);
    reglerFein_ = regler(kw, 5208);
    kg->addWidget(liste_, 0, 0, 1, 2);
    kg->addWidget(reglerAn_, 1, 0, 1, 2);
    reglerZeile(kg, 2, kw, txt::ReglerGrob, reglerGrob_, {txt::SkalaNull, txt::SkalaPlus100});
    reglerZeile(kg, 4, kw, txt::ReglerFein, reglerFein_, {});
    haupt->addWidget(kw, 1);
    haupt->addLayout(Knopfzeile());

    // Every change reaches the record at once.
    connect(tonAn_, &QCheckBox::toggled, this, [this](bool an) {
        // Slot 0 of a channel is the pitch wheel; the controllers in the list are slots 1 and up.
        record_.setEnabled(kanal_, 0, an ? 1 : 0);
        regeln();
    });
    connect(tonGrob_, &QSlider::valueChanged, this,
            [this](int v) { record_.setCoarseValue(kanal_, 0, static_cast<uint8_t>(v)); });
    connect(tonFein_, &QSlider::valueChanged, this,
            [this](int v) { record_.setFineValue(kanal_, 0, static_cast<uint8_t>(v)); });
    connect(reglerAn_, &QCheckBox::toggled, this, [this](bool an) {
        record_.setEnabled(kanal_, slot_, an ? 1 : 0);
        regeln();
    });
    connect(reglerGrob_, &QSlider::valueChanged, this,
            [this](int v) { record_.setCoarseValue(kanal_, slot_, static_cast<uint8_t>(v)); });
    connect(reglerFein_, &QSlider::valueChanged, this,
            [this](int v) { record_.setFineValue(kanal_, slot_, static_cast<uint8_t>(v)); });
    connect(liste_, &QListWidget::currentRowChanged, this, [this](int zeile) {
        // The row is -1 when the list has no current entry. Row 0 is slot 1, since the pitch wheel
        // is not listed.
        if (zeile >= 0) WaehleSlot(zeile + 1);
    });
    Zeige(record_);
}

void KanalReglerSeite::Zeige(const KANAL_EINST& k) {
    // Refilling the list would otherwise report row changes and enter WaehleSlot in the middle of
    // the work. The pitch controls are not blocked: their signals write to record_ at kanal_, so
    // kanal_ must be right before this method is called.
    const QSignalBlocker sperre(liste_);
    tonAn_->setChecked(k.enabled(kanal_, 0) != 0);
    tonGrob_->setValue(k.coarseValue(kanal_, 0));
    tonFein_->setValue(k.fineValue(kanal_, 0));
    liste_->clear();
    for (int s = 1; s < KANAL_EINST::Regler; ++s) {
        const std::string name = k.controllerName(s);
        liste_->addItem(name.empty() ? QtString(Text(txt::ReglerUnbenutzt)) : QtString(name));
    }
    // A refill starts again at the first controller, whichever slot was chosen before.
    slot_ = 1;
    liste_->setCurrentRow(0);
    zeigeSlot();
}

void KanalReglerSeite::WaehleSlot(int slot) {
    slot_ = slot;
    {
        // Keeps the list from calling this method again when the slot is chosen from code and not
        // by a click.
        const QSignalBlocker sperre(liste_);
        liste_->setCurrentRow(slot - 1);
    }
    zeigeSlot();
}

void KanalReglerSeite::zeigeSlot() {
    // A slot that cannot be sent cannot stay enabled either.
    if (!ReglerNutzbar(record_, slot_)) record_.setEnabled(kanal_, slot_, 0);
    // The values are read before any control is set, because setting a control signals back into
    // the record. Those signals write to kanal_ and slot_, which already name the new slot; if
    // slot_ changed only afterwards, the old slot would receive the new one's values.
    const int c = kanal_;
    const int s = slot_;
    const uint8_t grob = record_.coarseValue(c, s);
    const uint8_t fein = record_.fineValue(c, s);
    const bool an = record_.enabled(c, s) != 0;
    reglerAn_->setChecked(an);
    reglerGrob_->setValue(grob);
    reglerFein_->setValue(fein);
    regeln();
}

// Each level depends on the one before: the check box needs a usable slot, the coarse slider also
// needs the slot to be enabled, and the fine slider also needs a usable fine controller.
void KanalReglerSeite::regeln() {
    const bool ton = aktiv_ && record_.enabled(kanal_, 0) != 0;
    tonAn_->setEnabled(aktiv_);
    tonGrob_->setEnabled(ton);
    tonFein_->setEnabled(ton);
    liste_->setEnabled(aktiv_);
    const bool nutzbar = aktiv_ && ReglerNutzbar(record_, slot_);
    const bool an = nutzbar && record_.enabled(kanal_, slot_) != 0;
    reglerAn_->setEnabled(nutzbar);
    reglerGrob_->setEnabled(an);
    reglerFein_->setEnabled(an && FeinReglerNutzbar(record_, slot_));
}

void KanalReglerSeite::Uebernimm(KANAL_EINST&) {
    // Everything reached the record when it was changed.
}

void KanalReglerSeite::ZeigeKanal(int c) {
    // Nothing has to be saved first, unlike on the instrument page, as the old channel's values
    // are already in the record.
    kanal_ = c;
    Zeige(record_);
}

void KanalReglerSeite::ZeigeRecord() {
    // Passes kanal_, so the request is for the shown channel; the controls are then filled again
    // from the record.
    UebernimmReglerwerte(record_, kopie_, kanal_);
    Zeige(record_);
}

void KanalReglerSeite::ZeigeStandard() {
    UebernimmReglerwerte(record_, KANAL_EINST::Standard(), kanal_);
    Zeige(record_);
}

void KanalReglerSeite::AktiviereFelder(bool an) {
    aktiv_ = an;
    regeln();
}

void EnableKanalEinstellungen2Dlg(KanalReglerSeite* seite, bool an) {
    seite->SetzeAktiv(an);
}

// --- Controller names and numbers (5000) -------------------------------------------

ReglerOptionenSeite::ReglerOptionenSeite(KANAL_EINST& record, QWidget* parent)
    : RecordSeite(record, hilfepanel::Kanal, parent), kopie_(record) {
    SetzeId(this, 5000);
    auto* haupt = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QText(txt::SpalteBezeichnung), this), 0, 0);
    g->addWidget(new QLabel(QText(txt::SpalteSteuerelement), this), 0, 1, 1, 2, Qt::AlignHCenter);
    g->addWidget(new QLabel(QText(txt::SpalteGrob), this), 1, 1);
    g->addWidget(new QLabel(QText(txt::SpalteFein), this), 1, 2);
    // Starts at 1 because slot 0 has no name or numbers to edit here. The control ids follow the
    // row: r = 1 gives 5070 for the name, 5010 for coarse and 5040 for fine.
    for (int r = 1; r < KANAL_EINST::Regler; ++r) {
        name_[r] = MitId(new QLineEdit(this), 5069 + r);
        name_[r]->setMaxLength(31);
        grob_[r] = MitId(new QLineEdit(this), 5009 + r);
        fein_[r] = MitId(new QLineEdit(this), 5039 + r);
        for (QLineEdit* f : {grob_[r], fein_[r]}) {
            f->setMaxLength(3);
            // A controller number is a MIDI data byte: larger numbers are refused.
            f->setValidator(new ReglerNummerPruefung(f));
            f->setMinimumWidth(f->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 6);
            f->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        }
        g->addWidget(name_[r], r + 1, 0);
        g->addWidget(grob_[r], r + 1, 1);
        g->addWidget(fein_[r], r + 1, 2);
        // textEdited is needed here, not textChanged. Zeige fills a row field by field, and with
        // textChanged the new name would make nimmZeile store the old numbers still standing in
        // the other two fields.
        for (QLineEdit* f : {name_[r], grob_[r], fein_[r]})
            connect(f, &QLineEdit::textEdited, this, [this, r] {
                nimmZeile(r);
                regeln();
            });
    }
    g->setColumnStretch(0, 1);
    haupt->addLayout(g);
    haupt->addStretch();
    haupt->addLayout(Knopfzeile());
    Zeige(record_);
}

void ReglerOptionenSeite::nimmZeile(int r) {
    record_.setControllerName(r, StdString(name_[r]->text()));
    record_.setCoarseController(r, ReglerNummerVon(StdString(grob_[r]->text())));
    record_.setFineController(r, ReglerNummerVon(StdString(fein_[r]->text())));
}

// The fields of a row open from left to right: the coarse number needs a name, and the fine number
// also needs a coarse number other than 0. A named row with coarse 7 has its fine field open; with
// coarse 0 it is closed.
void ReglerOptionenSeite::regeln() {
    for (int r = 1; r < KANAL_EINST::Regler; ++r) {
        const bool benannt = !record_.controllerName(r).empty();
        name_[r]->setEnabled(aktiv_);
        grob_[r]->setEnabled(aktiv_ && benannt);
        fein_[r]->setEnabled(aktiv_ && benannt && record_.coarseController(r) != 0);
    }
}

void ReglerOptionenSeite::Zeige(const KANAL_EINST& k) {
    for (int r = 1; r < KANAL_EINST::Regler; ++r) {
        name_[r]->setText(QtString(k.controllerName(r)));
        grob_[r]->setText(QString::number(k.coarseController(r)));
        fein_[r]->setText(QString::number(k.fineController(r)));
    }
    regeln();
}

// Takes the rows once more from the fields, including disabled ones, which keep their text. The
// parameter is unused, as nimmZeile writes to record_.
void ReglerOptionenSeite::Uebernimm(KANAL_EINST&) {
    for (int r = 1; r < KANAL_EINST::Regler; ++r)
        nimmZeile(r);
}

void ReglerOptionenSeite::ZeigeRecord() {
    UebernimmReglernamen(record_, kopie_);
    Zeige(record_);
}

void ReglerOptionenSeite::ZeigeStandard() {
    UebernimmReglernamen(record_, KANAL_EINST::Standard());
    Zeige(record_);
}

void ReglerOptionenSeite::AktiviereFelder(bool an) {
    aktiv_ = an;
    regeln();
}

void EnableKanalOptionenDlg(ReglerOptionenSeite* seite, bool an) {
    seite->SetzeAktiv(an);
}

} // namespace klav
