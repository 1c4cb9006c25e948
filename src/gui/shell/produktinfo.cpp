/*
 * Builds a fixed-size box of centred labels above an OK button. The version and date labels are
 * both created at once, but only the version shows at first. Typing a capital D swaps them until
 * the dialog is destroyed, and zeigtDatum reports which state holds.
 */
#include "shell/produktinfo.h"

#include "common/qttext.h"
#include "common/ressourcen.h"
#include "common/steuerid.h"
#include "common/texte.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace klav {

ProduktInfo::ProduktInfo(QWidget* parent) : QDialog(parent) {
    LadeRessourcen();
    SetzeId(this, 50);
    setWindowTitle(QtString(Text(txt::ProduktinfoTitel)));
    auto* layout = new QVBoxLayout(this);
    auto* bild = new QLabel(this);
    bild->setPixmap(QPixmap(QStringLiteral(":/klavaro/icons/100.png")));
    bild->setAlignment(Qt::AlignCenter);
    auto* name = new QLabel(QtString(Text(txt::ProduktName)), this);
    QFont gross = name->font();
    gross.setPointSize(gross.pointSize() * 2);
    gross.setBold(true);
    name->setFont(gross);
    name->setAlignment(Qt::AlignCenter);
    auto* zeile = new QLabel(QtString(Text(txt::ProduktZeile)), this);
    zeile->setAlignment(Qt::AlignCenter);
    version_ = MitId(new QLabel(QtString(Text(txt::ProduktVersion)), this), 52);
    version_->setAlignment(Qt::AlignCenter);
    datum_ = MitId(new QLabel(QtString(Text(txt::ProduktDatum)), this), 53);
    datum_->setAlignment(Qt::AlignCenter);
    // A layout gives a hidden label no room, so the date leaves no gap under the version.
    datum_->hide();
    layout->addWidget(bild);
    layout->addWidget(name);
    layout->addWidget(zeile);
    layout->addWidget(version_);
    layout->addWidget(datum_);
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    SetzeId(knoepfe->button(QDialogButtonBox::Ok), 1);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(knoepfe);
    // Of a fixed size, as it is laid out: a resizable frame draws a grip bar along
    // the bottom edge.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Lets the dialog itself take the focus by click or Tab, so keys can reach keyPressEvent
    // directly.
    setFocusPolicy(Qt::StrongFocus);
}

bool ProduktInfo::zeigtDatum() const {
    // Asks for the explicit hide, since isVisible would also be false while the dialog is not yet
    // shown.
    return !datum_->isHidden();
}

void ProduktInfo::keyPressEvent(QKeyEvent* e) {
    // Compares the typed character, so a plain "d" goes on to QDialog, which handles Enter and
    // Escape.
    if (e->text() == QLatin1String("D")) {
        version_->hide();
        datum_->show();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace klav
