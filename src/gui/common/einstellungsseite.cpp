/*
 * Turns the buttons and the closing of a settings page into commands, which Befehl passes to the
 * derived page to show or store its record. The buttons of Knopfzeile send their own id,
 * closeEvent sends Abbruch, and a surrounding notebook can send Ok. Help and Escape leave the page
 * as signals for its owner to act on.
 */
#include "common/einstellungsseite.h"

#include "common/qttext.h"
#include "common/steuerid.h"
#include "common/textids.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

#include <utility>

namespace klav {

EinstellungsSeite::EinstellungsSeite(int hilfePanel, QWidget* parent)
    : QWidget(parent), hilfePanel_(hilfePanel) {}

QHBoxLayout* EinstellungsSeite::Knopfzeile() {
    auto* zeile = new QHBoxLayout;
    for (auto [id, text] :
         {std::pair{Widerrufen, txt::SeiteWiderrufen}, std::pair{Standard, txt::SeiteStandard},
          std::pair{Hilfe, txt::SeiteHilfe}}) {
        auto* k = MitId(new QPushButton(QText(text), this), id);
        // The notebook's default button keeps the Enter key.
        k->setAutoDefault(false);
        zeile->addWidget(k);
        connect(k, &QPushButton::clicked, this, [this, id] { Befehl(id); });
        // Kept for SetzeAktiv; both stay null in a page that never calls Knopfzeile, hence the
        // checks there.
        if (id == Widerrufen) widerrufen_ = k;
        if (id == Standard) standard_ = k;
    }
    zeile->addStretch();
    return zeile;
}

void EinstellungsSeite::Befehl(int id) {
    switch (id) {
    case Ok:
    case Abbruch:
        Speichere();
        break;
    case Widerrufen:
        ZeigeRecord();
        break;
    case Standard:
        ZeigeStandard();
        break;
    case Hilfe:
        emit hilfeAngefordert(hilfePanel_);
        break;
    default:
        break;
    }
}

void EinstellungsSeite::AktiviereFelder(bool an) {
    // Direct children are enough, since Qt disables a widget's contents along with it. The command
    // buttons are left to SetzeAktiv, so an override need not deal with them.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const int id = IdVon(w);
        if (id != Widerrufen && id != Standard && id != Hilfe) w->setEnabled(an);
    }
}

void EinstellungsSeite::SetzeAktiv(bool an) {
    AktiviereFelder(an);
    if (widerrufen_) widerrufen_->setEnabled(an);
    if (standard_) standard_->setEnabled(an);
}

void EinstellungsSeite::keyPressEvent(QKeyEvent* e) {
    // Escape must not end the page, nor the notebook around it.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        emit escapeGedrueckt();
        return;
    }
    QWidget::keyPressEvent(e);
}

void EinstellungsSeite::closeEvent(QCloseEvent* e) {
    // Stores the fields before the base class handles the close.
    Befehl(Abbruch);
    QWidget::closeEvent(e);
}

} // namespace klav
