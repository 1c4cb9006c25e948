#include "midi/dynamikseite.h"

#include "common/textids.h"
#include "midi/guitext.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace klav {

namespace {
constexpr int HilfeDynamik = 75;

QSlider* neuerRegler(int id, int max, Qt::Orientation richtung) {
    auto* r = MitId(new QSlider(richtung), id);
    r->setRange(0, max);
    r->setTickPosition(QSlider::TicksBelow);
    return r;
}
} // namespace

DynamikSeite::DynamikSeite(DYNAMIK& record, QWidget* parent) : QWidget(parent), record_(record) {
    auto* haupt = new QVBoxLayout(this);
    auto* stufen = new QGridLayout;
    for (int i = 0; i < 8; ++i) {
        stufen_[i] = neuerRegler(txt::DynamikFff + i, 127, Qt::Vertical);
        stufen_[i]->setTickInterval(16);
        stufen->addWidget(new QLabel(GuiText(txt::DynamikFff + i)), 0, 1 + i, Qt::AlignHCenter);
        stufen->addWidget(stufen_[i], 1, 1 + i, Qt::AlignHCenter);
    }
    // Scale texts of the fff slider, beside its ends.
    auto* skala = new QVBoxLayout;
    skala->addWidget(new QLabel(QStringLiteral("127")));
    skala->addStretch();
    skala->addWidget(new QLabel(QStringLiteral("0")));
    stufen->addLayout(skala, 1, 0);
    haupt->addLayout(stufen);

    auto* schritte = new QGridLayout;
    crescendo_ = neuerRegler(txt::Crescendo, 20, Qt::Horizontal);
    decrescendo_ = neuerRegler(txt::Decrescendo, 20, Qt::Horizontal);
    int zeile = 0;
    for (auto [regler, id] :
         {std::pair{crescendo_, txt::Crescendo}, std::pair{decrescendo_, txt::Decrescendo}}) {
        regler->setTickInterval(5);
        schritte->addWidget(new QLabel(GuiText(id)), zeile, 0);
        schritte->addWidget(new QLabel(QStringLiteral("-10")), zeile, 1);
        schritte->addWidget(regler, zeile, 2);
        schritte->addWidget(new QLabel(QStringLiteral("+10")), zeile, 3);
        ++zeile;
    }
    schritte->addWidget(new QLabel(QStringLiteral("0")), zeile, 2, Qt::AlignHCenter);
    haupt->addLayout(schritte);

    auto* knoepfe = new QHBoxLayout;
    widerrufen_ = MitId(new QPushButton(GuiText(txt::MidiWiderrufen)), 30);
    standard_ = MitId(new QPushButton(GuiText(txt::MidiStandard)), 31);
    auto* hilfe = MitId(new QPushButton(GuiText(txt::MidiHilfe)), 32);
    knoepfe->addWidget(widerrufen_);
    knoepfe->addWidget(standard_);
    knoepfe->addWidget(hilfe);
    haupt->addLayout(knoepfe);

    connect(widerrufen_, &QPushButton::clicked, this, [this] { zeige(record_); });
    connect(standard_, &QPushButton::clicked, this, [this] { zeige(DYNAMIK::Standard()); });
    connect(hilfe, &QPushButton::clicked, this, [this] { emit hilfeAngefordert(HilfeDynamik); });
    zeige(record_);
}

void DynamikSeite::zeige(const DYNAMIK& d) {
    for (int i = 0; i < 8; ++i)
        stufen_[i]->setValue(d.level(i));
    crescendo_->setValue(d.crescendoStep() + 10);
    decrescendo_->setValue(d.decrescendoStep() + 10);
}

void DynamikSeite::speichere() {
    for (int i = 0; i < 8; ++i)
        record_.setLevel(i, static_cast<uint8_t>(stufen_[i]->value()));
    record_.setCrescendoStep(static_cast<int8_t>(crescendo_->value() - 10));
    record_.setDecrescendoStep(static_cast<int8_t>(decrescendo_->value() - 10));
}

QSlider* DynamikSeite::regler(int id) const {
    if (id >= txt::DynamikFff && id <= txt::DynamikPpp) return stufen_[id - txt::DynamikFff];
    if (id == txt::Crescendo) return crescendo_;
    if (id == txt::Decrescendo) return decrescendo_;
    return nullptr;
}

void EnableDynamikDlg(DynamikSeite* seite, bool flag, bool stepsFlag) {
    for (QSlider* s : seite->stufen_)
        s->setEnabled(flag);
    seite->widerrufen_->setEnabled(flag);
    seite->standard_->setEnabled(flag);
    seite->crescendo_->setEnabled(flag && stepsFlag);
    seite->decrescendo_->setEnabled(flag && stepsFlag);
}

} // namespace klav
