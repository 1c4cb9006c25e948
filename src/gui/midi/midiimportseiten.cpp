#include "midi/midiimportseiten.h"

#include "common/textids.h"
#include "midi/guitext.h"
#include "midi/notenwerteraster.h"
#include "score/note.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace klav {

ImportSeite::ImportSeite(MIDIIMPORT& record, QWidget* parent) : QWidget(parent), record_(record) {}

void ImportSeite::fuegeKnoepfeAn() {
    auto* zeile = new QHBoxLayout;
    auto* widerrufen = MitId(new QPushButton(GuiText(txt::MidiWiderrufen)), 30);
    auto* standard = MitId(new QPushButton(GuiText(txt::MidiStandard)), 31);
    auto* hilfe = MitId(new QPushButton(GuiText(txt::MidiHilfe)), 32);
    zeile->addWidget(widerrufen);
    zeile->addWidget(standard);
    zeile->addWidget(hilfe);
    static_cast<QVBoxLayout*>(layout())->addLayout(zeile);
    connect(widerrufen, &QPushButton::clicked, this, [this] { zeige(record_); });
    connect(standard, &QPushButton::clicked, this, [this] { zeige(MIDIIMPORT::Standard()); });
    connect(hilfe, &QPushButton::clicked, this, [this] { emit hilfeAngefordert(0); });
}

namespace {
const QStringList vorzeichenTexte = {"7b", "6b", "5b", "4b", "3b", "2b", "1b", "0#",
                                     "1#", "2#", "3#", "4#", "5#", "6#", "7#"};
const QStringList nennerTexte = {"1", "2", "4", "8", "16", "32", "64", "C", "A"};
const QStringList einheitTexte = {"1", "2", "4", "8", "16", "32", "64"};
} // namespace

MidiImportSeite::MidiImportSeite(MIDIIMPORT& record, QWidget* parent)
    : ImportSeite(record, parent) {
    auto* haupt = new QVBoxLayout(this);
    dynamik_ = MitId(new QCheckBox(GuiText(txt::DynamikUebernehmen)), txt::DynamikUebernehmen);
    haupt->addWidget(dynamik_);

    auto* gitter = new QGridLayout;
    tonart_ = MitId(new QCheckBox(GuiText(txt::TonartUebernehmen)), txt::TonartUebernehmen);
    vorzeichen_ = MitId(new TextSpin(vorzeichenTexte), 13060);
    modus_ = MitId(new QComboBox, 13061);
    for (int id = txt::ModusDur; id <= txt::ModusAeolisch; ++id)
        modus_->addItem(GuiText(id));
    gitter->addWidget(tonart_, 0, 0, 1, 4);
    gitter->addWidget(new QLabel(GuiText(txt::VorzeichenFeld)), 1, 0);
    gitter->addWidget(vorzeichen_, 1, 1);
    gitter->addWidget(new QLabel(GuiText(txt::ModusFeld)), 1, 2);
    gitter->addWidget(modus_, 1, 3);

    takt_ = MitId(new QCheckBox(GuiText(txt::TaktartUebernehmen)), txt::TaktartUebernehmen);
    zaehler_ = MitId(new QLineEdit, 13062);
    zaehler_->setMaxLength(3);
    nenner_ = MitId(new TextSpin(nennerTexte), 13063);
    gitter->addWidget(takt_, 2, 0, 1, 4);
    gitter->addWidget(zaehler_, 3, 1);
    gitter->addWidget(new QLabel(QStringLiteral("/")), 3, 2);
    gitter->addWidget(nenner_, 3, 3);

    tempo_ = MitId(new QCheckBox(GuiText(txt::TempoUebernehmen)), txt::TempoUebernehmen);
    einheit_ = MitId(new TextSpin(einheitTexte), 13064);
    bpm_ = MitId(new QSpinBox, 13065);
    bpm_->setRange(1, 65535);
    gitter->addWidget(tempo_, 4, 0, 1, 4);
    gitter->addWidget(new QLabel(QStringLiteral("1 / ")), 5, 0);
    gitter->addWidget(einheit_, 5, 1);
    gitter->addWidget(new QLabel(QStringLiteral("=")), 5, 2);
    gitter->addWidget(bpm_, 5, 3);
    haupt->addLayout(gitter);
    fuegeKnoepfeAn();

    connect(tonart_, &QCheckBox::toggled, this, [this] { folge(); });
    connect(dynamik_, &QCheckBox::toggled, this, &MidiImportSeite::dynamikUmgeschaltet);
    zeige(record_);
}

void MidiImportSeite::folge() {
    vorzeichen_->setEnabled(!tonart_->isChecked());
    modus_->setEnabled(!tonart_->isChecked());
}

void MidiImportSeite::zeige(const MIDIIMPORT& m) {
    dynamik_->setChecked(m.takeDynamics() != 0);
    tonart_->setChecked(m.takeKey() != 0);
    vorzeichen_->setValue(std::clamp<int>(m.keyAccidentalsDefault(), -7, 7) + 7);
    modus_->setCurrentIndex(m.keyModeDefault() < 8 ? m.keyModeDefault() : 0);
    takt_->setChecked(m.takeMeter() != 0);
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
    bpm_->setValue(std::max<int>(1, m.tempoBpmDefault()));
    folge();
    emit dynamikUmgeschaltet(dynamik_->isChecked());
}

void MidiImportSeite::speichere() {
    record_.setTakeDynamics(dynamik_->isChecked() ? 1 : 0);
    record_.setTakeKey(tonart_->isChecked() ? 1 : 0);
    record_.setKeyAccidentalsDefault(static_cast<int8_t>(vorzeichen_->value() - 7));
    record_.setKeyModeDefault(static_cast<uint8_t>(modus_->currentIndex()));
    record_.setTakeMeter(takt_->isChecked() ? 1 : 0);
    const QString z = zaehler_->text().trimmed();
    const QString n = nenner_->text();
    if (z.compare(QStringLiteral("A"), Qt::CaseInsensitive) == 0 || n == QStringLiteral("A")) {
        record_.setMeterNumDefault(TaktAllaBreve);
        record_.setMeterDenDefault(TaktAllaBreve);
    } else if (z.compare(QStringLiteral("C"), Qt::CaseInsensitive) == 0 ||
               n == QStringLiteral("C")) {
        record_.setMeterNumDefault(TaktC);
        record_.setMeterDenDefault(TaktC);
    } else {
        // A numerator that is no number in 1..250 keeps a meter the score can hold.
        const int zahl = z.toInt();
        record_.setMeterNumDefault(static_cast<uint8_t>(zahl >= 1 && zahl <= 250 ? zahl : 4));
        record_.setMeterDenDefault(static_cast<uint8_t>(n.toInt()));
    }
    record_.setTakeTempo(tempo_->isChecked() ? 1 : 0);
    record_.setTempoUnitDefault(static_cast<uint8_t>(einheit_->text().toInt()));
    record_.setTempoBpmDefault(static_cast<uint16_t>(bpm_->value()));
}

NotenSeite::NotenSeite(MIDIIMPORT& record, QWidget* parent) : ImportSeite(record, parent) {
    auto* haupt = new QVBoxLayout(this);
    raster_ = MitId(new NotenwerteRaster, 13110);
    haupt->addWidget(raster_);
    fuegeKnoepfeAn();
    zeige(record_);
}

void NotenSeite::zeige(const MIDIIMPORT& m) {
    raster_->setzeWerte(m.allowedPlain(), m.allowedTriplets(), m.allowedDotted(),
                        m.allowedDoubleDotted());
}

void NotenSeite::speichere() {
    record_.setAllowedPlain(raster_->plain());
    record_.setAllowedTriplets(raster_->triplets());
    record_.setAllowedDotted(raster_->dotted());
    record_.setAllowedDoubleDotted(raster_->doubleDotted());
}

PositionenSeite::PositionenSeite(MIDIIMPORT& record, QWidget* parent)
    : ImportSeite(record, parent), raster_(new QButtonGroup(this)),
      triolen_(new QButtonGroup(this)) {
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(new QLabel(GuiText(txt::ZulaessigeNenner)));
    auto* gitter = new QGridLayout;
    gitter->addWidget(new QLabel(GuiText(txt::SpalteNoten)), 0, 0);
    gitter->addWidget(new QLabel(GuiText(txt::SpalteTriolen)), 0, 1);
    for (int i = 0; i < 8; ++i) {
        auto* r = MitId(new QRadioButton(QStringLiteral("1/%1").arg(1 << i)), 13160 + i);
        raster_->addButton(r, 1 << i);
        gitter->addWidget(r, 1 + i, 0);
        const int wert = i == 0 ? 0 : 3 * (1 << i) / 2;
        auto* t = MitId(new QRadioButton(i == 0 ? GuiText(txt::KeinNenner)
                                                : QStringLiteral("(1/%1)").arg(wert)),
                        13170 + i);
        triolen_->addButton(t, wert);
        gitter->addWidget(t, 1 + i, 1);
    }
    haupt->addLayout(gitter);
    fuegeKnoepfeAn();
    zeige(record_);
}

void PositionenSeite::zeige(const MIDIIMPORT& m) {
    QAbstractButton* r = raster_->button(m.positionGrid());
    (r ? r : raster_->button(16))->setChecked(true);
    QAbstractButton* t = triolen_->button(m.tripletGrid());
    (t ? t : triolen_->button(12))->setChecked(true);
}

void PositionenSeite::speichere() {
    record_.setPositionGrid(static_cast<uint8_t>(raster_->checkedId()));
    record_.setTripletGrid(static_cast<uint8_t>(triolen_->checkedId()));
}

} // namespace klav
