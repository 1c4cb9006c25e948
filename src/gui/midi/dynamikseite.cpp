/*
 * Shows a DYNAMIK record as ten sliders and writes them back when asked. The base page calls Zeige
 * and Uebernimm for the two directions, so both must use the same mapping: levels go over
 * unchanged, steps are shifted by 10. The step sliders have an extra switch, schritteFrei_, on top
 * of the page's own enabled state.
 */
#include "midi/dynamikseite.h"

#include "common/qttext.h"
#include "common/steuerid.h"
#include "common/texte.h"
#include "common/textids.h"
#include "shell/hilfepanels.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

namespace klav {

namespace {

// The slider is created without a parent; it gets the page as parent once its layout is added to
// the page's main layout.
QSlider* neuerRegler(int id, int max, Qt::Orientation richtung) {
    auto* r = MitId(new QSlider(richtung), id);
    r->setRange(0, max);
    r->setTickPosition(QSlider::TicksBelow);
    return r;
}
} // namespace

DynamikSeite::DynamikSeite(DYNAMIK& record, QWidget* parent)
    : RecordSeite(record, hilfepanel::Dynamik, parent) {
    SetzeId(this, 2000);
    auto* haupt = new QVBoxLayout(this);
    auto* stufen = new QGridLayout;
    for (int i = 0; i < 8; ++i) {
        // Level i belongs to the text and control id DynamikFff + i, so the eight ids must stay
        // consecutive, from fff at 0 to ppp at 7.
        stufen_[i] = neuerRegler(txt::DynamikFff + i, 127, Qt::Vertical);
        stufen_[i]->setTickInterval(16);
        stufen->addWidget(new QLabel(QtString(Text(txt::DynamikFff + i))), 0, 1 + i,
                          Qt::AlignHCenter);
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
        schritte->addWidget(new QLabel(QText(id)), zeile, 0);
        schritte->addWidget(new QLabel(QStringLiteral("-10")), zeile, 1);
        schritte->addWidget(regler, zeile, 2);
        schritte->addWidget(new QLabel(QStringLiteral("+10")), zeile, 3);
        ++zeile;
    }
    // The 0 stands under the middle of the sliders, where the slider value 10 means a step of 0.
    schritte->addWidget(new QLabel(QStringLiteral("0")), zeile, 2, Qt::AlignHCenter);
    haupt->addLayout(schritte);

    haupt->addLayout(Knopfzeile());
    // Comes last because it sets all ten sliders, which have to exist by then.
    Zeige(record_);
}

void DynamikSeite::Zeige(const DYNAMIK& d) {
    for (int i = 0; i < 8; ++i)
        stufen_[i]->setValue(d.level(i));
    // Steps run from -10 to +10 but the sliders from 0 to 20: a step of -3 is shown at 7, and
    // Uebernimm turns 7 back into -3. The slider clamps a value outside its range, so such a step
    // would be stored as the nearest end.
    crescendo_->setValue(d.crescendoStep() + 10);
    decrescendo_->setValue(d.decrescendoStep() + 10);
}

void DynamikSeite::Uebernimm(DYNAMIK& d) {
    for (int i = 0; i < 8; ++i)
        d.setLevel(i, static_cast<uint8_t>(stufen_[i]->value()));
    d.setCrescendoStep(static_cast<int8_t>(crescendo_->value() - 10));
    d.setDecrescendoStep(static_cast<int8_t>(decrescendo_->value() - 10));
}

QSlider* DynamikSeite::regler(int id) const {
    // Relies on the same consecutive ids as the constructor; an id that belongs to no slider gives
    // a null pointer.
    if (id >= txt::DynamikFff && id <= txt::DynamikPpp) return stufen_[id - txt::DynamikFff];
    if (id == txt::Crescendo) return crescendo_;
    if (id == txt::Decrescendo) return decrescendo_;
    return nullptr;
}

void DynamikSeite::AktiviereFelder(bool an) {
    for (QSlider* s : stufen_)
        s->setEnabled(an);
    crescendo_->setEnabled(an && schritteFrei_);
    decrescendo_->setEnabled(an && schritteFrei_);
}

void EnableDynamikDlg(DynamikSeite* seite, bool flag, bool stepsFlag) {
    // Has to be stored before SetzeAktiv, since AktiviereFelder reads it when it sets the step
    // sliders.
    seite->schritteFrei_ = stepsFlag;
    seite->SetzeAktiv(flag);
}

} // namespace klav
