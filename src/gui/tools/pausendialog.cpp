/*
 * Lets the user choose the allowed rest values in the MIDI import's grid, either in a dialog
 * before a run or on a settings page. PausenBefehl checks the job, loads the stored values, shows
 * the dialog and passes the grid's values to PausenAusrechnen. The page reuses the import's note
 * page under its own heading, id and help panel.
 */
#include "tools/pausendialog.h"

#include "common/hilferuf.h"
#include "common/inifile.h"
#include "common/qttext.h"
#include "common/steuerid.h"
#include "common/texte.h"
#include "common/textids.h"
#include "midi/midiimportseiten.h"
#include "midi/notenwerteraster.h"
#include "shell/hilfepanels.h"
#include "tools/fensteroberflaeche.h"
#include "tools/pausen.h"
#include "tools/werkzeugbefehle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace klav {

namespace {

// The grid is the one of the MIDI import; over rests its heading names rests.
void NenneRasterPausen(QWidget* raster) {
    // The heading is found by its text, so the comparison must use the same table entry as the
    // grid; if no label matches, the heading silently stays as it was.
    for (auto* l : raster->findChildren<QLabel*>())
        if (l->text() == QtString(Text(txt::ZulaessigeNotenwerte)))
            l->setText(QString::fromUtf8("Zulässige Pausen:"));
}

} // namespace

PausenDialog::PausenDialog(QWidget* owner, const MIDIIMPORT& pausen) : QDialog(owner) {
    MitId(this, 12251);
    setWindowTitle(QStringLiteral("Pausen ausrechnen"));
    auto* layout = new QVBoxLayout(this);
    raster_ = new NotenwerteRaster(this);
    NenneRasterPausen(raster_);
    ZulaessigePausen z = HoleZulaessigePausen(pausen);
    raster_->setzeWerte(z.plain, z.triplets, z.dotted, z.doubleDotted);
    layout->addWidget(raster_);
    auto* knoepfe = new QHBoxLayout;
    auto* ok = MitId(new QPushButton(QtMnemonik("~Ok"), this), 1);
    ok->setDefault(true);
    auto* abbruch = MitId(new QPushButton(QtMnemonik("~Abbruch"), this), 2);
    auto* hilfe = MitId(new QPushButton(QtMnemonik("~Hilfe"), this), 3);
    knoepfe->addWidget(ok);
    knoepfe->addWidget(abbruch);
    knoepfe->addWidget(hilfe);
    layout->addLayout(knoepfe);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(abbruch, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog only emits the panel number; showing the help is left to whoever is connected.
    connect(hilfe, &QPushButton::clicked, this,
            [this] { emit hilfeAngefordert(hilfepanel::Pausen); });
}

bool PausenBefehl(QWidget* owner, AUSGABE& job) {
    FensterOberflaeche ui(owner);
    if (!WerkzeugBereit(&job, &ui)) return false;
    // The record starts with the standard values before HoleIniPausen is given it to fill.
    MIDIIMPORT pausen = MIDIIMPORT::Standard();
    HoleIniPausen(&ui, pausen);
    PausenDialog dialog(owner, pausen);
    VerbindeHilfe(&dialog);
    // Cancelling returns false, just as a failed check does.
    if (dialog.exec() != QDialog::Accepted) return false;
    // The grid belongs to the dialog but is still readable after exec(), because the dialog lives
    // on the stack until the return. The choice is not written back to pausen.
    const auto* r = dialog.raster();
    return PausenAusrechnen(
        &job, &ui, ZulaessigePausen{r->plain(), r->triplets(), r->dotted(), r->doubleDotted()});
}

ImportSeite* ErstellePausenSeite(MIDIIMPORT& pausen, QWidget* parent) {
    auto* seite = new NotenSeite(pausen, parent, hilfepanel::Pausen);
    NenneRasterPausen(seite->raster());
    return MitId(static_cast<ImportSeite*>(seite), 12250);
}

} // namespace klav
