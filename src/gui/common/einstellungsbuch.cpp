/*
 * Builds the settings notebook, a dialog of tabs whose pages are stored together when it closes.
 * Pages come in through NeuerReiter or NimmSeite, which enter them in seiten_ and connect their
 * signals. The tab widgets only decide where a page appears, while storing walks seiten_. The
 * first showing restores the position and sets the focus. Both buttons, and Escape where it is
 * allowed, end in done(), which stores the pages, calls Uebernommen and saves the position before
 * the dialog closes.
 */
#include "common/einstellungsbuch.h"

#include "common/einstellungsseite.h"
#include "common/fensterlage.h"
#include "common/qttext.h"
#include "common/steuerid.h"
#include "common/texte.h"
#include "common/textids.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace klav {

// Each replace fills the first "%d" still left, so the page number must go in before the count: 2
// and 5 give "Seite 2 von 5". The string has to hold both placeholders.
QString SeiteVonText(int seite, int von) {
    QString text = QtString(Text(txt::SeiteVon));
    text.replace(text.indexOf(QLatin1String("%d")), 2, QString::number(seite));
    text.replace(text.indexOf(QLatin1String("%d")), 2, QString::number(von));
    return text;
}

SeitenStapel::SeitenStapel(std::initializer_list<EinstellungsSeite*> seiten, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    stapel_ = new QStackedWidget(this);
    for (EinstellungsSeite* s : seiten)
        stapel_->addWidget(s);
    layout->addWidget(stapel_, 1);
    auto* unten = new QHBoxLayout;
    zeile_ = new QLabel(this);
    zurueck_ = new QToolButton(this);
    zurueck_->setArrowType(Qt::LeftArrow);
    vor_ = new QToolButton(this);
    vor_->setArrowType(Qt::RightArrow);
    unten->addStretch();
    unten->addWidget(zeile_);
    unten->addWidget(zurueck_);
    unten->addWidget(vor_);
    layout->addLayout(unten);
    connect(zurueck_, &QToolButton::clicked, this, [this] { ZeigeSeite(seite() - 1); });
    connect(vor_, &QToolButton::clicked, this, [this] { ZeigeSeite(seite() + 1); });
    // Comes last because ZeigeSeite writes to the line and both arrows; without pages it returns
    // at once and the line stays empty.
    ZeigeSeite(0);
}

int SeitenStapel::seite() const {
    return stapel_->currentIndex();
}

// The index counts from 0, the line from 1: with three pages, i = 2 shows page 3 of 3, leaves the
// left arrow enabled and disables the right one. An index out of range changes nothing.
void SeitenStapel::ZeigeSeite(int i) {
    if (i < 0 || i >= stapel_->count()) return;
    stapel_->setCurrentIndex(i);
    zeile_->setText(SeiteVonText(i + 1, stapel_->count()));
    zurueck_->setEnabled(i > 0);
    vor_->setEnabled(i + 1 < stapel_->count());
}

EinstellungsBuch::EinstellungsBuch(int id, const QString& titel, int okText, int abbruchText,
                                   std::string schluessel, QWidget* owner)
    : QDialog(owner), schluessel_(std::move(schluessel)) {
    SetzeId(this, id);
    setWindowTitle(titel);
    auto* haupt = new QVBoxLayout(this);
    buch_ = new QTabWidget(this);
    buch_->setUsesScrollButtons(true);
    haupt->addWidget(buch_, 1);
    auto* knoepfe = new QDialogButtonBox(this);
    auto* ok = MitId(knoepfe->addButton(QText(okText), QDialogButtonBox::AcceptRole), 1);
    MitId(knoepfe->addButton(QText(abbruchText), QDialogButtonBox::RejectRole), 2);
    ok->setDefault(true);
    haupt->addWidget(knoepfe);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

namespace {

// The scroll area case takes in lists, tables and multi-line text editors, which derive from it.
bool istFeld(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractScrollArea*>(w);
}

// The first field of the page shown (the first control that takes the focus when the
// page has no field), in the order the Tab key goes; the tab bars are not fields.
QWidget* erstesFeld(QWidget* seite) {
    QWidget* erstes = nullptr;
    // The focus chain is a ring through the whole window, so the walk ends when it is back at the
    // page, and widgets outside the page are passed over.
    for (QWidget* w = seite->nextInFocusChain(); w && w != seite; w = w->nextInFocusChain()) {
        if (!seite->isAncestorOf(w)) continue;
        // Visibility is asked relative to the page, which leaves out controls on the hidden pages
        // of a stack.
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(seite) ||
            qobject_cast<QTabBar*>(w) || w->focusProxy())
            continue;
        if (istFeld(w)) return w;
        if (!erstes) erstes = w;
    }
    return erstes;
}

} // namespace

void EinstellungsBuch::showEvent(QShowEvent* e) {
    // Only the first showing places the window and sets the focus; later ones leave both as the
    // user had them.
    if (!platziert_) {
        platziert_ = true;
        if (!StelleFensterlageWieder(this, nullptr, schluessel_))
            ZentriereAuf(this, parentWidget());
        // Typing goes into the first field at once, not to the tab bar.
        QWidget* seite = buch_->currentWidget();
        // A major tab may hold a row of minor tabs, so this goes down to the page itself; an empty
        // row yields null, and no focus is set.
        while (auto* reihe = qobject_cast<QTabWidget*>(seite))
            seite = reihe->currentWidget();
        if (QWidget* feld = seite ? erstesFeld(seite) : nullptr) feld->setFocus(Qt::TabFocusReason);
    }
    QDialog::showEvent(e);
}

EinstellungsBuch::~EinstellungsBuch() = default;

// The order of these calls is the order of storing. The notebook keeps a bare pointer, so the page
// must live until done() has run.
void EinstellungsBuch::NimmSeite(EinstellungsSeite* seite) {
    seiten_.push_back(seite);
    connect(seite, &EinstellungsSeite::hilfeAngefordert, this, &EinstellungsBuch::hilfeAngefordert);
    // The page swallows Escape and hands it on as the notebook's close.
    connect(seite, &EinstellungsSeite::escapeGedrueckt, this, [this] {
        // Read at the key press, so a derived notebook may still change the flag after adding its
        // pages.
        if (escapeSchliesst_) reject();
    });
}

int EinstellungsBuch::NeuerReiter(const QString& text,
                                  std::initializer_list<EinstellungsSeite*> seiten) {
    return NeuerReiter(buch_, text, seiten);
}

int EinstellungsBuch::NeuerReiter(QTabWidget* reihe, const QString& text,
                                  std::initializer_list<EinstellungsSeite*> seiten) {
    for (EinstellungsSeite* s : seiten)
        NimmSeite(s);
    if (seiten.size() == 1) return reihe->addTab(*seiten.begin(), text);
    // The stack is made without a parent; addTab takes ownership of it.
    return reihe->addTab(new SeitenStapel(seiten), text);
}

QTabWidget* EinstellungsBuch::NeueReihe(const QString& text) {
    auto* reihe = new QTabWidget;
    reihe->setUsesScrollButtons(true);
    reihe->setDocumentMode(true);
    buch_->addTab(reihe, text);
    return reihe;
}

void EinstellungsBuch::done(int ergebnis) {
    if (!gespeichert_) {
        // Every way of closing stores every page, and the position.
        gespeichert_ = true;
        for (EinstellungsSeite* seite : seiten_)
            seite->Befehl(EinstellungsSeite::Ok);
        Uebernommen();
        SichereFensterlage(this, nullptr, schluessel_);
    }
    QDialog::done(ergebnis);
}

void EinstellungsBuch::keyPressEvent(QKeyEvent* e) {
    // Reached when the focus is outside the pages, such as on a button or tab bar; QDialog would
    // otherwise reject on Escape.
    if (e->key() == Qt::Key_Escape && !escapeSchliesst_) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace klav
