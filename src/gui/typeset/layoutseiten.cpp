/*
 * Builds three settings pages and moves values between their controls and a record. The pages
 * share one pattern: the constructor creates the controls and ends with Zeige on the record, Zeige
 * fills the controls, and Uebernimm reads them back into a record. Numbers and choices pass
 * through conversion functions in both directions, so a change to one direction needs the matching
 * change in the other. The MusiXTeX page also serves a second, optional record for the note
 * spacing.
 */
#include "typeset/layoutseiten.h"

#include "common/qttext.h"
#include "common/steuerid.h"
#include "common/textids.h"
#include "common/zahltext.h"
#include "shell/hilfepanels.h"
#include "typeset/layoutwerte.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace klav {

namespace {

// Limits the length but not the characters, so whatever is typed reaches the conversion when the
// field is read. With a length of 5 the field is at least 8 zeros wide.
QLineEdit* zahlFeld(QWidget* eltern, int id, int laenge) {
    auto* f = MitId(new QLineEdit(eltern), id);
    f->setMaxLength(laenge);
    // Room for the characters the field takes, whatever the font.
    f->setMinimumWidth(f->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (laenge + 3));
    f->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return f;
}

QComboBox* textAuswahl(QWidget* eltern, int id, std::initializer_list<const char*> eintraege) {
    auto* c = MitId(new QComboBox(eltern), id);
    c->setEditable(true);
    // Typed text is accepted as the value without being added to the list of suggestions.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->lineEdit()->setMaxLength(49);
    for (const char* e : eintraege)
        c->addItem(QString::fromLatin1(e));
    return c;
}

QSpinBox* zahlSpin(QWidget* eltern, int id, int von, int bis) {
    auto* s = MitId(new QSpinBox(eltern), id);
    s->setRange(von, bis);
    return s;
}

QString zahlText(int32_t v) {
    return QString::number(v);
}

// The counterpart of zahlText for plain whole numbers; the note spacing has its own pair of
// conversions.
int32_t zahlVon(const QLineEdit* f) {
    return DezimalWert(StdString(f->text()));
}

} // namespace

// --- MusiXTeX page ---------------------------------------------------------------

MusicTeXSeite::MusicTeXSeite(LAYOUT& layout, QWidget* parent)
    : RecordSeite(layout, hilfepanel::Layout, parent) {
    SetzeId(this, 6000);
    auto* haupt = new QVBoxLayout(this);

    auto* latex = new QGroupBox(QText(txt::GruppeLatex), this);
    auto* lg = new QGridLayout(latex);
    format_ = textAuswahl(
        latex, 6002,
        {"a4paper", "a5paper", "b5paper", "letterpaper", "legalpaper", "executivepaper"});
    // Not editable, unlike the two fields beside it, because the record keeps the position in this
    // list: 0 is 10pt, 2 is 12pt. Reordering the entries would change the meaning of stored
    // layouts.
    schrift_ = MitId(new QComboBox(latex), 6003);
    schrift_->addItems({QStringLiteral("10pt"), QStringLiteral("11pt"), QStringLiteral("12pt")});
    stil_ = textAuswahl(latex, 6004, {"article", "book", "report"});
    lg->addWidget(new QLabel(QText(txt::FeldFormat), latex), 0, 0);
    lg->addWidget(format_, 0, 1);
    lg->addWidget(schrift_, 0, 2);
    lg->addWidget(new QLabel(QText(txt::FeldStil), latex), 1, 0);
    lg->addWidget(stil_, 1, 1);
    lg->addWidget(new QLabel(QText(txt::FeldSeitennummern), latex), 2, 0);
    seitennummern_ = new QButtonGroup(this);
    auto* optionen = new QHBoxLayout;
    // One number serves as text id, control id and id in the button group, so checkedId() gives
    // the page style without a table.
    for (int id : {StilKeine, StilFusszeile, StilKopfzeile}) {
        auto* o = MitId(new QRadioButton(QText(id), latex), id);
        seitennummern_->addButton(o, id);
        optionen->addWidget(o);
    }
    optionen->addStretch();
    lg->addLayout(optionen, 2, 1, 1, 2);
    lg->setColumnStretch(1, 1);
    haupt->addWidget(latex);

    auto* musix = new QGroupBox(QText(txt::GruppeMusixtex), this);
    auto* mg = new QGridLayout(musix);
    taktnummern_ = zahlFeld(musix, 6005, 5);
    mg->addWidget(new QLabel(QText(txt::TaktnummernAlle), musix), 0, 0);
    mg->addWidget(taktnummern_, 0, 1);
    mg->addWidget(new QLabel(QText(txt::TaktnummernTakte), musix), 0, 2);
    int zeile = 1;
    // Takes the member pointers by reference in order to set them, and advances the shared row
    // counter. The three calls fill rows 1 to 3, which leaves row 4 for neueSeite_ and row 5 for
    // tempo_.
    auto abstandZeile = [&](QCheckBox*& an, QLineEdit*& feld, int idAn, int idFeld) {
        an = MitId(new QCheckBox(QText(idAn), musix), idAn);
        feld = zahlFeld(musix, idFeld, 5);
        mg->addWidget(an, zeile, 0);
        mg->addWidget(feld, zeile, 1);
        mg->addWidget(new QLabel(QText(txt::EinheitMm), musix), zeile, 2);
        ++zeile;
    };
    abstandZeile(notenabstandAn_, notenabstand_, txt::Notenabstand, 6011);
    abstandZeile(zeilenabstandAn_, zeilenabstand_, txt::Zeilenabstand, 6013);
    abstandZeile(systemabstandAn_, systemabstand_, txt::Systemabstand, 6015);
    neueSeite_ = MitId(new QCheckBox(QText(txt::NeueSeiteJeSatz), musix), 6009);
    tempo_ = MitId(new QCheckBox(QText(txt::AusgabeGeschwindigkeit), musix), 6016);
    mg->addWidget(neueSeite_, zeile++, 0, 1, 4);
    mg->addWidget(tempo_, zeile, 0, 1, 4);
    mg->setColumnStretch(3, 1);
    haupt->addWidget(musix);
    haupt->addStretch();
    haupt->addLayout(Knopfzeile());
    // Comes last because Zeige touches nearly all the controls created above.
    Zeige(record_);
}

// The page only keeps the pointer, so the record must stay alive as long as it is set. Null is
// allowed: the spacing controls then keep what they show, and Speichere leaves the spacing out.
void MusicTeXSeite::SetzeAbstand(NOTENABSTAND* abstand) {
    abstand_ = abstand;
    if (abstand_) zeigeAbstand(*abstand_);
}

void MusicTeXSeite::zeigeAbstand(const NOTENABSTAND& a) {
    notenabstandAn_->setChecked(a.fixed() != 0);
    notenabstand_->setText(QtString(NotenabstandText(a.spacing())));
}

void MusicTeXSeite::Zeige(const LAYOUT& l) {
    format_->setEditText(QtString(l.paperOptions()));
    const int schrift = l.fontSizeIndex();
    // An index outside the list selects nothing: with three entries a stored 5 becomes -1 instead
    // of a wrong size.
    schrift_->setCurrentIndex(schrift >= 0 && schrift < schrift_->count() ? schrift : -1);
    stil_->setEditText(QtString(l.documentClass()));
    // button() returns null for an id outside the group, so SeitenstilVon has to answer with one
    // of the three styles added in the constructor.
    seitennummern_->button(SeitenstilVon(l.pageStyle()))->setChecked(true);
    taktnummern_->setText(zahlText(l.barNumberInterval()));
    zeilenabstandAn_->setChecked(l.staffTopMarginOn() != 0);
    zeilenabstand_->setText(zahlText(l.staffTopMargin()));
    systemabstandAn_->setChecked(l.interInstrumentOn() != 0);
    systemabstand_->setText(zahlText(l.interInstrument()));
    neueSeite_->setChecked(l.newPagePerMovement() != 0);
    tempo_->setChecked(l.printTempo() != 0);
}

int MusicTeXSeite::seitenstil() const {
    return seitennummern_->checkedId();
}

void MusicTeXSeite::Uebernimm(LAYOUT& l) {
    l.setPaperOptions(StdString(format_->currentText()));
    // With no size selected the current index is -1, and that is what gets stored.
    l.setFontSizeIndex(static_cast<int8_t>(schrift_->currentIndex()));
    l.setDocumentClass(StdString(stil_->currentText()));
    // The record keeps the page style as text, so the button id is translated here and back again
    // in Zeige.
    l.setPageStyle(SeitenstilText(seitenstil()));
    l.setBarNumberInterval(zahlVon(taktnummern_));
    // Switch and value are stored separately: a distance that is switched off keeps its number for
    // the next time.
    l.setStaffTopMarginOn(zeilenabstandAn_->isChecked() ? 1 : 0);
    l.setStaffTopMargin(zahlVon(zeilenabstand_));
    l.setInterInstrumentOn(systemabstandAn_->isChecked() ? 1 : 0);
    l.setInterInstrument(zahlVon(systemabstand_));
    l.setNewPagePerMovement(neueSeite_->isChecked() ? 1 : 0);
    l.setPrintTempo(tempo_->isChecked() ? 1 : 0);
}

// Discards unsaved input by filling the controls again from both records.
void MusicTeXSeite::ZeigeRecord() {
    Zeige(record_);
    if (abstand_) zeigeAbstand(*abstand_);
}

// Changes only the controls; the records keep their values until the page is stored.
void MusicTeXSeite::ZeigeStandard() {
    Zeige(LAYOUT::Standard());
    zeigeAbstand(NOTENABSTAND::Standard());
}

void MusicTeXSeite::Speichere() {
    Uebernimm(record_);
    // The layout is stored by now; without a spacing record there is nothing more to write.
    if (!abstand_) return;
    abstand_->setFixed(notenabstandAn_->isChecked() ? 1 : 0);
    abstand_->setSpacing(NotenabstandWert(StdString(notenabstand_->text())));
}

void EnableMusicTeXDlg(MusicTeXSeite* seite, bool an) {
    seite->SetzeAktiv(an);
}

// --- Page layout -----------------------------------------------------------------

LayoutSeite::LayoutSeite(LAYOUT& layout, QWidget* parent)
    : RecordSeite(layout, hilfepanel::Layout, parent) {
    SetzeId(this, 6001);
    // Entries in the order of the bits; the seventh row's entry has the id 6036.
    static constexpr int felder[LAYOUT::MassAnzahl] = {6027, 6028, 6029, 6030, 6031,
                                                       6032, 6036, 6033, 6034};
    auto* haupt = new QVBoxLayout(this);
    auto* gruppe = new QGroupBox(QText(txt::GruppeSeitenlayout), this);
    auto* g = new QGridLayout(gruppe);
    // The index i ties a row together: text id, field id, bit in the flags and dimension. Row 6,
    // for example, has the field 6036 and the bit 1 << 6 = 64. Moving an entry in only one of
    // these places would mix up the measures.
    for (int i = 0; i < LAYOUT::MassAnzahl; ++i) {
        an_[i] = MitId(new QCheckBox(QText(txt::ErstesMass + i), gruppe), txt::ErstesMass + i);
        mass_[i] = zahlFeld(gruppe, felder[i], 5);
        g->addWidget(an_[i], i, 0);
        g->addWidget(mass_[i], i, 1);
        g->addWidget(new QLabel(QText(txt::EinheitMm), gruppe), i, 2);
    }
    g->setColumnStretch(3, 1);
    haupt->addWidget(gruppe);
    haupt->addStretch();
    haupt->addLayout(Knopfzeile());
    Zeige(record_);
}

void LayoutSeite::Zeige(const LAYOUT& l) {
    for (int i = 0; i < LAYOUT::MassAnzahl; ++i) {
        // Flags of 5, binary 101, tick rows 0 and 2.
        an_[i]->setChecked((l.dimensionFlags() >> i) & 1);
        mass_[i]->setText(zahlText(l.dimension(i)));
    }
}

void LayoutSeite::ZeigeStandard() {
    Zeige(LAYOUT{});
}

void LayoutSeite::Uebernimm(LAYOUT& l) {
    // Built up from zero, so the result holds just the bits of ticked rows: rows 0 and 8 give 1 +
    // 256 = 257.
    uint16_t flags = 0;
    for (int i = 0; i < LAYOUT::MassAnzahl; ++i) {
        if (an_[i]->isChecked()) flags = static_cast<uint16_t>(flags | (1u << i));
        // Stored for unticked rows too, so that a measure switched off does not lose its number.
        l.setDimension(i, zahlVon(mass_[i]));
    }
    l.setDimensionFlags(flags);
}

void EnableLayoutDlg(LayoutSeite* seite, bool an) {
    seite->SetzeAktiv(an);
}

// --- Staff systems ---------------------------------------------------------------

SystemeSeite::SystemeSeite(SYSTEME& systeme, QWidget* parent)
    : RecordSeite(systeme, hilfepanel::Notensysteme, parent) {
    SetzeId(this, 6100);
    auto* haupt = new QVBoxLayout(this);
    namen_ = MitId(new QCheckBox(QText(txt::InstrumentnameDrucken), this), 6102);
    haupt->addWidget(namen_);

    auto* oben = new QGridLayout;
    einzug_ = zahlSpin(this, 6103, 0, 299);
    // The upper limit matches the six rows built below and the arrays behind them; raising it
    // alone would allow systems without controls.
    anzahl_ = zahlSpin(this, 6104, 1, 6);
    oben->addWidget(new QLabel(QText(txt::FeldEinrueckung), this), 0, 0);
    oben->addWidget(einzug_, 0, 1);
    oben->addWidget(new QLabel(QText(txt::EinheitMm), this), 0, 2);
    oben->addWidget(new QLabel(QText(txt::FeldSystemanzahl), this), 1, 0);
    oben->addWidget(anzahl_, 1, 1);
    oben->addWidget(new QLabel(QText(txt::FeldGroesse), this), 2, 0);
    groesse_ = new QButtonGroup(this);
    auto* optionen = new QHBoxLayout;
    for (int id : {Groesse16, Groesse20, Groesse24, Groesse28}) {
        auto* o = MitId(new QRadioButton(QText(id), this), id);
        groesse_->addButton(o, id);
        optionen->addWidget(o);
    }
    optionen->addStretch();
    oben->addLayout(optionen, 2, 1, 1, 3);
    oben->setColumnStretch(3, 1);
    haupt->addLayout(oben);

    auto* gruppe = new QGroupBox(QText(txt::GruppeUntersysteme), this);
    auto* g = new QGridLayout(gruppe);
    // All six rows exist from the start and are only enabled or disabled later. Their ids run from
    // 6110 to 6115 for the staff counts and from 6116 to 6121 for the percentages.
    for (int i = 0; i < 6; ++i) {
        untersysteme_[i] = zahlSpin(gruppe, 6110 + i, 1, 4);
        prozente_[i] = zahlSpin(gruppe, 6116 + i, 60, 100);
        g->addWidget(new QLabel(QText(txt::ErstesSystem + i), gruppe), i, 0);
        g->addWidget(untersysteme_[i], i, 1);
        g->addWidget(new QLabel(QText(txt::FeldGroesse), gruppe), i, 2);
        g->addWidget(prozente_[i], i, 3);
        g->addWidget(new QLabel(QText(txt::EinheitProzent), gruppe), i, 4);
    }
    g->setColumnStretch(5, 1);
    haupt->addWidget(gruppe);
    haupt->addStretch();
    haupt->addLayout(Knopfzeile());

    // idClicked comes only from the user's click, not from setChecked, so Zeige has to set the
    // size limit itself.
    connect(groesse_, &QButtonGroup::idClicked, this, &SystemeSeite::waehleGroesse);
    connect(anzahl_, &QSpinBox::valueChanged, this, &SystemeSeite::folgeAnzahl);
    Zeige(record_);
}

// Raising the minimum also lifts values below it: with a limit of 75, a field at 60 moves to 75.
// Going back to a lower limit does not bring the 60 back.
void SystemeSeite::waehleGroesse(int option) {
    for (QSpinBox* p : prozente_)
        p->setMinimum(KleinsteSystemgroesse(option));
}

// A row is open only when the page is active and the row lies within the system count. With a
// count of 2 rows 0 and 1 are open; on an inactive page none is.
void SystemeSeite::folgeAnzahl() {
    for (int i = 0; i < 6; ++i) {
        const bool frei = aktiv_ && i < anzahl_->value();
        untersysteme_[i]->setEnabled(frei);
        prozente_[i]->setEnabled(frei);
    }
}

void SystemeSeite::Zeige(const SYSTEME& s) {
    // The option is used as a button id below, so GroesseVon must return one of the four sizes in
    // the group.
    const int option = GroesseVon(s.musicSize());
    // The limit first, so that a stored 60 % is not shown as 75 % by a stale limit.
    waehleGroesse(option);
    groesse_->button(option)->setChecked(true);
    namen_->setChecked(s.printNames() != 0);
    einzug_->setValue(s.indent());
    anzahl_->setValue(s.systemCount());
    // Fills all six rows, including those beyond the count, so that raising the count brings up
    // their stored values.
    for (int i = 0; i < 6; ++i) {
        untersysteme_[i]->setValue(s.staffCount(i));
        prozente_[i]->setValue(s.sizePercent(i));
    }
    // Called explicitly because setValue sends no signal when the count is unchanged, and the rows
    // would then keep their old state.
    folgeAnzahl();
}

void SystemeSeite::Uebernimm(SYSTEME& s) {
    // Makes each spin box take over text still being typed; otherwise value() could return the
    // number from before the edit.
    for (QSpinBox* spin : findChildren<QSpinBox*>())
        spin->interpretText();
    s.setPrintNames(namen_->isChecked() ? 1 : 0);
    s.setIndent(static_cast<uint16_t>(einzug_->value()));
    s.setSystemCount(static_cast<uint8_t>(anzahl_->value()));
    s.setMusicSize(MusicSizeVon(groesse_->checkedId()));
    // Writes all six rows, disabled ones too, so their settings survive a smaller count. The
    // ranges of 1 to 4 and up to 100 fit into a byte.
    for (int i = 0; i < 6; ++i) {
        s.setStaffCount(i, static_cast<uint8_t>(untersysteme_[i]->value() & 0xff));
        s.setSizePercent(i, static_cast<uint8_t>(prozente_[i]->value() & 0xff));
    }
}

void SystemeSeite::AktiviereFelder(bool an) {
    // Must be set before folgeAnzahl runs below, since that reads it to decide about the rows.
    aktiv_ = an;
    namen_->setEnabled(an);
    einzug_->setEnabled(an);
    anzahl_->setEnabled(an);
    for (QAbstractButton* b : groesse_->buttons())
        b->setEnabled(an);
    // The six rows are left to this call: enabling them directly would also open those beyond the
    // system count.
    folgeAnzahl();
}

void EnableSystemeDlg(SystemeSeite* seite, bool an) {
    seite->SetzeAktiv(an);
}

} // namespace klav
