/*
 * Three pages edit one MIDIIMPORT record: the switches and defaults for dynamics, key, meter and
 * tempo, then the masks of allowed note values, then the position grids. Each of these pages
 * builds its fields in the constructor and ends it with Zeige(record_), so the fields must all
 * exist by then. Zeige turns record values into widget states and Uebernimm turns them back; an
 * offset or code changed in one must be changed in the other.
 */
#include "midi/midiimportseiten.h"

#include "common/qttext.h"
#include "common/steuerid.h"
#include "common/texte.h"
#include "common/textids.h"
#include "midi/notenwerteraster.h"
#include "score/note.h"
#include "shell/hilfepanels.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace klav {

ImportSeite::ImportSeite(MIDIIMPORT& record, int hilfePanel, QWidget* parent)
    : RecordSeite(record, hilfePanel, parent) {}

namespace {
// The index is the signed number of accidentals plus 7: index 0 is seven flats, 7 is none and 14
// is seven sharps.
const QStringList vorzeichenTexte = {"7b", "6b", "5b", "4b", "3b", "2b", "1b", "0#",
                                     "1#", "2#", "3#", "4#", "5#", "6#", "7#"};
// C and A stand among the denominators for the two meters written as a sign; Zeige and Uebernimm
// handle them as text.
const QStringList nennerTexte = {"1", "2", "4", "8", "16", "32", "64", "C", "A"};
const QStringList einheitTexte = {"1", "2", "4", "8", "16", "32", "64"};
} // namespace

MidiImportSeite::MidiImportSeite(MIDIIMPORT& record, QWidget* parent)
    : ImportSeite(record, hilfepanel::MidiImport, parent) {
    auto* haupt = new QVBoxLayout(this);
    dynamik_ = MitId(new QCheckBox(QText(txt::DynamikUebernehmen)), txt::DynamikUebernehmen);
    haupt->addWidget(dynamik_);

    auto* gitter = new QGridLayout;
    tonart_ = MitId(new QCheckBox(QText(txt::TonartUebernehmen)), txt::TonartUebernehmen);
    vorzeichen_ = MitId(new TextSpin(vorzeichenTexte), 13060);
    modus_ = MitId(new QComboBox, 13061);
    // The combo index is stored as the key mode, so these text ids must be consecutive and in the
    // order of the mode numbers.
    for (int id = txt::ModusDur; id <= txt::ModusAeolisch; ++id)
        modus_->addItem(QtString(Text(id)));
    gitter->addWidget(tonart_, 0, 0, 1, 4);
    gitter->addWidget(new QLabel(QtString(Text(txt::VorzeichenFeld))), 1, 0);
    gitter->addWidget(vorzeichen_, 1, 1);
    gitter->addWidget(new QLabel(QtString(Text(txt::ModusFeld))), 1, 2);
    gitter->addWidget(modus_, 1, 3);

    takt_ = MitId(new QCheckBox(QText(txt::TaktartUebernehmen)), txt::TaktartUebernehmen);
    zaehler_ = MitId(new QLineEdit, 13062);
    zaehler_->setMaxLength(3);
    nenner_ = MitId(new TextSpin(nennerTexte), 13063);
    gitter->addWidget(takt_, 2, 0, 1, 4);
    gitter->addWidget(zaehler_, 3, 1);
    gitter->addWidget(new QLabel(QStringLiteral("/")), 3, 2);
    gitter->addWidget(nenner_, 3, 3);

    tempo_ = MitId(new QCheckBox(QText(txt::TempoUebernehmen)), txt::TempoUebernehmen);
    einheit_ = MitId(new TextSpin(einheitTexte), 13064);
    bpm_ = MitId(new QSpinBox, 13065);
    // The upper end is the largest value of the uint16_t in which Uebernimm stores the tempo.
    bpm_->setRange(1, 65535);
    gitter->addWidget(tempo_, 4, 0, 1, 4);
    gitter->addWidget(new QLabel(QStringLiteral("1 / ")), 5, 0);
    gitter->addWidget(einheit_, 5, 1);
    gitter->addWidget(new QLabel(QStringLiteral("=")), 5, 2);
    gitter->addWidget(bpm_, 5, 3);
    haupt->addLayout(gitter);
    haupt->addLayout(Knopfzeile());

    connect(tonart_, &QCheckBox::toggled, this, [this] { folge(); });
    // One signal is joined to another: the page passes the toggle on as its own, so that the
    // dialog can follow it without access to the check box.
    connect(dynamik_, &QCheckBox::toggled, this, &MidiImportSeite::dynamikUmgeschaltet);
    Zeige(record_);
}

// The accidentals and the mode are defaults, open to editing only while the box for taking the key
// over is off.
void MidiImportSeite::folge() {
    vorzeichen_->setEnabled(!tonart_->isChecked());
    modus_->setEnabled(!tonart_->isChecked());
}

void MidiImportSeite::AktiviereFelder(bool an) {
    ImportSeite::AktiviereFelder(an);
    // The key fields must still obey their check box when the page is enabled, so folge() runs
    // after the base and has the last word. On disabling it must not run, since it could enable
    // the two fields again.
    if (an) folge();
}

void MidiImportSeite::Zeige(const MIDIIMPORT& m) {
    dynamik_->setChecked(m.takeDynamics() != 0);
    tonart_->setChecked(m.takeKey() != 0);
    // Limited to seven flats or sharps and then shifted to the index: -3 becomes 4, which is the
    // text 3b.
    vorzeichen_->setValue(std::clamp<int>(m.keyAccidentalsDefault(), -7, 7) + 7);
    // A mode number of 8 or more shows the first entry.
    modus_->setCurrentIndex(m.keyModeDefault() < 8 ? m.keyModeDefault() : 0);
    takt_->setChecked(m.takeMeter() != 0);
    // The two sign meters are recognised by the numerator alone, and the sign is then shown in
    // both fields.
    if (m.meterNumDefault() == TaktAllaBreve) {
        zaehler_->setText(QStringLiteral("A"));
        nenner_->setzeText(QStringLiteral("A"), 2);
    } else if (m.meterNumDefault() == TaktC) {
        zaehler_->setText(QStringLiteral("C"));
        nenner_->setzeText(QStringLiteral("C"), 2);
    } else {
        zaehler_->setText(QString::number(m.meterNumDefault()));
        nenner_->setzeText(QString::number(m.meterDenDefault()), 2);
    }
    tempo_->setChecked(m.takeTempo() != 0);
    einheit_->setzeText(QString::number(m.tempoUnitDefault()), 2);
    // A stored 0 shows as 1, the lowest value the field accepts.
    bpm_->setValue(std::max<int>(1, m.tempoBpmDefault()));
    // setChecked emits toggled only when the state changes. The key fields and the listeners are
    // therefore brought up to date by hand, so that they are right even when the record matches
    // what was shown before.
    folge();
    emit dynamikUmgeschaltet(dynamik_->isChecked());
}

void MidiImportSeite::Uebernimm(MIDIIMPORT& m) {
    m.setTakeDynamics(dynamik_->isChecked() ? 1 : 0);
    m.setTakeKey(tonart_->isChecked() ? 1 : 0);
    // Undoes the shift of Zeige: index 4 is stored as -3.
    m.setKeyAccidentalsDefault(static_cast<int8_t>(vorzeichen_->value() - 7));
    m.setKeyModeDefault(static_cast<uint8_t>(modus_->currentIndex()));
    m.setTakeMeter(takt_->isChecked() ? 1 : 0);
    const QString z = zaehler_->text().trimmed();
    const QString n = nenner_->text();
    // A sign in either field is enough, and A is tested before C, so C over A is stored as alla
    // breve. The typed numerator may be in lower case. Both record fields receive the code, which
    // overrides a number left in the other field.
    if (z.compare(QStringLiteral("A"), Qt::CaseInsensitive) == 0 || n == QStringLiteral("A")) {
        m.setMeterNumDefault(TaktAllaBreve);
        m.setMeterDenDefault(TaktAllaBreve);
    } else if (z.compare(QStringLiteral("C"), Qt::CaseInsensitive) == 0 ||
               n == QStringLiteral("C")) {
        m.setMeterNumDefault(TaktC);
        m.setMeterDenDefault(TaktC);
    } else {
        // A numerator that is no number in 1..250 keeps a meter the score can hold.
        const int zahl = z.toInt();
        // toInt gives 0 for an empty or non-numeric text, so that ends as 4, and so does 300,
        // while 12 is kept.
        m.setMeterNumDefault(static_cast<uint8_t>(zahl >= 1 && zahl <= 250 ? zahl : 4));
        m.setMeterDenDefault(static_cast<uint8_t>(n.toInt()));
    }
    m.setTakeTempo(tempo_->isChecked() ? 1 : 0);
    // The unit is stored as the number shown, not as its index in the list.
    m.setTempoUnitDefault(static_cast<uint8_t>(einheit_->text().toInt()));
    m.setTempoBpmDefault(static_cast<uint16_t>(bpm_->value()));
}

NotenSeite::NotenSeite(MIDIIMPORT& record, QWidget* parent, int hilfePanel)
    : ImportSeite(record, hilfePanel, parent) {
    auto* haupt = new QVBoxLayout(this);
    raster_ = MitId(new NotenwerteRaster, 13110);
    haupt->addWidget(raster_);
    haupt->addLayout(Knopfzeile());
    Zeige(record_);
}

void NotenSeite::Zeige(const MIDIIMPORT& m) {
    raster_->setzeWerte(m.allowedPlain(), m.allowedTriplets(), m.allowedDotted(),
                        m.allowedDoubleDotted());
}

// The plain mask comes back with bit 0 set even if the record had it clear, because the grid
// forces the whole note on.
void NotenSeite::Uebernimm(MIDIIMPORT& m) {
    m.setAllowedPlain(raster_->plain());
    m.setAllowedTriplets(raster_->triplets());
    m.setAllowedDotted(raster_->dotted());
    m.setAllowedDoubleDotted(raster_->doubleDotted());
}

PositionenSeite::PositionenSeite(MIDIIMPORT& record, QWidget* parent)
    : ImportSeite(record, hilfepanel::ImportPositionen, parent), raster_(new QButtonGroup(this)),
      triolen_(new QButtonGroup(this)) {
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(new QLabel(QtString(Text(txt::ZulaessigeNenner))));
    auto* gitter = new QGridLayout;
    gitter->addWidget(new QLabel(QtString(Text(txt::SpalteNoten))), 0, 0);
    gitter->addWidget(new QLabel(QtString(Text(txt::SpalteTriolen))), 0, 1);
    for (int i = 0; i < 8; ++i) {
        auto* r = MitId(new QRadioButton(QStringLiteral("1/%1").arg(1 << i)), 13160 + i);
        // The button id is the denominator itself, so Uebernimm can store the checked id without a
        // table; the fifth row has id 16.
        raster_->addButton(r, 1 << i);
        gitter->addWidget(r, 1 + i, 0);
        // Three triplet notes fill the time of two plain ones, so the row 1/8 gives 3 * 8 / 2 =
        // 12. The first row offers no triplet grid and has the value 0.
        const int wert = i == 0 ? 0 : 3 * (1 << i) / 2;
        auto* t = MitId(
            new QRadioButton(i == 0 ? QText(txt::KeinNenner) : QStringLiteral("(1/%1)").arg(wert)),
            13170 + i);
        triolen_->addButton(t, wert);
        gitter->addWidget(t, 1 + i, 1);
    }
    haupt->addLayout(gitter);
    haupt->addLayout(Knopfzeile());
    Zeige(record_);
}

void PositionenSeite::Zeige(const MIDIIMPORT& m) {
    // button() returns null for an id that no button has, such as a stored 5. The page then falls
    // back to 1/16, and below to 1/12 for the triplets, so that each group has a checked button.
    QAbstractButton* r = raster_->button(m.positionGrid());
    (r ? r : raster_->button(16))->setChecked(true);
    QAbstractButton* t = triolen_->button(m.tripletGrid());
    (t ? t : triolen_->button(12))->setChecked(true);
}

void PositionenSeite::Uebernimm(MIDIIMPORT& m) {
    // checkedId would be -1 with nothing checked, but Zeige has checked a button in both groups
    // and an exclusive group keeps one checked. The largest ids, 128 and 192, fit into the
    // uint8_t.
    m.setPositionGrid(static_cast<uint8_t>(raster_->checkedId()));
    m.setTripletGrid(static_cast<uint8_t>(triolen_->checkedId()));
}

} // namespace klav
