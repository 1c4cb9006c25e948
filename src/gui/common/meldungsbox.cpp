/*
 * Turns a text id, text, symbol and button set into a Qt message box, and Qt's button code back
 * into an Antwort. Both ways of showing it build the box through neueBox. The modal one blocks
 * until the answer and then gives the focus back; the other returns at once, and the answer
 * arrives later through a callback.
 */
#include "common/meldungsbox.h"

#include "common/steuerid.h"
#include "common/texte.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include <memory>

namespace klav {

namespace {

QMessageBox::Icon icon(Symbol s) {
    switch (s) {
    case Symbol::Information:
        return QMessageBox::Information;
    case Symbol::Warnung:
        return QMessageBox::Warning;
    case Symbol::Fehler:
        return QMessageBox::Critical;
    case Symbol::Frage:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons knoepfe(Knoepfe k) {
    switch (k) {
    case Knoepfe::Ok:
        return QMessageBox::Ok;
    case Knoepfe::Abbruch:
        return QMessageBox::Cancel;
    case Knoepfe::OkAbbruch:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Knoepfe::JaNein:
        return QMessageBox::Yes | QMessageBox::No;
    case Knoepfe::JaNeinAbbruch:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

Antwort antwort(int knopf) {
    switch (knopf) {
    case QMessageBox::Ok:
        return Antwort::Ok;
    case QMessageBox::Yes:
        return Antwort::Ja;
    case QMessageBox::No:
        return Antwort::Nein;
    // Cancel lands here, and so does a code that stands for none of the three buttons above.
    default:
        return Antwort::Abbruch;
    }
}

QMessageBox* neueBox(QWidget* owner, int textId, const std::string& text, Symbol symbol,
                     Knoepfe k) {
    auto* box = new QMessageBox(icon(symbol), QString::fromStdString(MeldungsTitel(textId)),
                                QString::fromStdString(text), knoepfe(k), owner);
    SetzeId(box, textId);
    // Enter answers a yes-or-no question with Ja; for the other button sets Qt picks the default
    // itself.
    if (k == Knoepfe::JaNeinAbbruch || k == Knoepfe::JaNein)
        box->setDefaultButton(QMessageBox::Yes);
    return box;
}

} // namespace

Antwort ZeigeMeldung(QWidget* owner, int textId, const std::string& text, Symbol symbol,
                     Knoepfe k) {
    std::unique_ptr<QMessageBox> halter(neueBox(owner, textId, text, symbol, k));
    QMessageBox& box = *halter;
    // Both are noted before exec(), while the focus is still where the user left it; as QPointer
    // they turn null if the widget is destroyed while the box runs its event loop.
    QPointer<QWidget> fokus = QApplication::focusWidget();
    QPointer<QWidget> fenster = owner ? owner->window() : nullptr;
    const Antwort a = antwort(box.exec());
    // The window whose action brought the message gets the focus back where it was.
    if (fenster && fenster->isVisible()) {
        fenster->activateWindow();
        if (fokus && fokus->window() == fenster) fokus->setFocus();
    }
    return a;
}

QMessageBox* ZeigeMeldungNebenher(QWidget* owner, int textId, const std::string& text,
                                  Symbol symbol, Knoepfe k,
                                  std::function<void(Antwort)> beantwortet) {
    QMessageBox* box = neueBox(owner, textId, text, symbol, k);
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The lambda keeps its own copy of beantwortet, because this call returns before the click
    // comes. It is called unchecked, so it must hold a function.
    QObject::connect(box, &QDialog::finished, box,
                     [beantwortet](int knopf) { beantwortet(antwort(knopf)); });
    box->show();
    return box;
}

} // namespace klav
