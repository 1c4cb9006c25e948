#include "tools/pausendialog.h"

#include "midi/klangeinstellungen.h"
#include "midi/notenwerteraster.h"
#include "shell/inifile.h"
#include "tools/fensteroberflaeche.h"
#include "tools/werkzeugbefehle.h"
#include "workspace/ausgabe.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace klav {

namespace {
constexpr int HilfePanel = 12251;

QPushButton* knopf(QWidget* eltern, const char* text, int id) {
    auto* k = new QPushButton(QString::fromUtf8(text), eltern);
    k->setObjectName(QString::number(id));
    k->setProperty("klavId", id);
    return k;
}
} // namespace

PausenDialog::PausenDialog(const ZulaessigePausen& vorgabe, QWidget* owner)
    : QDialog(owner), raster_(new NotenwerteRaster(this)) {
    setObjectName(QStringLiteral("12251"));
    setWindowTitle(QString::fromUtf8("Pausen ausrechnen"));
    setModal(true);
    raster_->setzeWerte(vorgabe.plain, vorgabe.triplets, vorgabe.dotted, vorgabe.doubleDotted);
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(new QLabel(QString::fromUtf8("Zulässige Pausen:"), this));
    haupt->addWidget(raster_);
    auto* knoepfe = new QHBoxLayout;
    QPushButton* ok = knopf(this, "&Ok", 1);
    ok->setDefault(true);
    QPushButton* abbruch = knopf(this, "&Abbruch", 2);
    QPushButton* hilfe = knopf(this, "&Hilfe", 3);
    for (QPushButton* k : {ok, abbruch, hilfe})
        knoepfe->addWidget(k);
    haupt->addLayout(knoepfe);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(abbruch, &QPushButton::clicked, this, &QDialog::reject);
    connect(hilfe, &QPushButton::clicked, this, [this] { emit hilfeAngefordert(HilfePanel); });
}

ZulaessigePausen PausenDialog::werte() const {
    ZulaessigePausen z;
    z.plain = raster_->plain();
    z.triplets = raster_->triplets();
    z.dotted = raster_->dotted();
    z.doubleDotted = raster_->doubleDotted();
    return z;
}

bool PausenBefehl(QWidget* owner, AUSGABE& job) {
    FensterOberflaeche ui(owner);
    if (!WerkzeugBereit(&job, &ui)) return false;
    MIDIIMPORT gespeichert = MIDIIMPORT::Standard();
    HoleIniPausen(job.window, gespeichert);
    PausenDialog dialog(HoleZulaessigePausen(gespeichert), owner);
    if (dialog.exec() != QDialog::Accepted) return false;
    return PausenAusrechnen(&job, &ui, dialog.werte());
}

} // namespace klav
