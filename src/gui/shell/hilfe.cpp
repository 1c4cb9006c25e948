/*
 * Shows the help panels as HTML in a single window beside the program. InitHilfe reads the help
 * file, creates the window and registers the target through which help requests reach it;
 * CloseHilfe undoes both. Requests, index clicks and panel links end in ZeigePanel or ZeigeIndex,
 * which fill the browser and call zeige to attach, place and raise the window. While a modal
 * dialog is open the window is attached to it, and eventFilter returns it to the main window, kept
 * in haupt_, when that dialog closes.
 */
#include "shell/hilfe.h"

#include "common/fensterlage.h"
#include "common/inifile.h"
#include "common/oberflaeche.h"
#include "common/pfad.h"
#include "common/qttext.h"
#include "common/texte.h"
#include "common/textids.h"
#include "common/verzeichnisse.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace klav {

namespace {

// The window belongs to its parent and can be deleted with it; the pointer then turns null by
// itself.
QPointer<HilfeFenster> instanz;

// A panel as HTML: paragraphs at empty lines, "- " lines as list items, and the
// related panels as links.
QString alsHtml(const HilfeDatei& datei, const HilfePanel& p) {
    QString html =
        QStringLiteral("<h2>") + QtString(p.titel).toHtmlEscaped() + QStringLiteral("</h2>");
    // True while a list is open; absatz gathers the lines of the current paragraph. The lines "a",
    // "b", "- x", "- y", "c" give the paragraph "a b", a list of two items and the paragraph "c".
    bool liste = false;
    QString absatz;
    auto schliesseAbsatz = [&] {
        if (!absatz.isEmpty()) html += QStringLiteral("<p>") + absatz + QStringLiteral("</p>");
        absatz.clear();
    };
    for (const QString& zeile : QtString(p.text).split(QLatin1Char('\n'))) {
        QString z = zeile.trimmed();
        // Indentation is already trimmed and does not count. A lone dash has lost its blank by
        // then and is read as ordinary text.
        if (z.startsWith(QLatin1String("- "))) {
            // The waiting paragraph is written first, or its text would land after the list.
            schliesseAbsatz();
            if (!liste) html += QStringLiteral("<ul>");
            liste = true;
            html += QStringLiteral("<li>") + z.mid(2).toHtmlEscaped() + QStringLiteral("</li>");
            continue;
        }
        // Any line without a dash ends the list, so an item cannot continue on a second line.
        if (liste) html += QStringLiteral("</ul>");
        liste = false;
        if (z.isEmpty()) {
            schliesseAbsatz();
        } else {
            if (!absatz.isEmpty()) absatz += QLatin1Char(' ');
            absatz += z.toHtmlEscaped();
        }
    }
    // The end of the text closes what is still open; that is the list or a paragraph, not both,
    // since an item flushes the paragraph.
    if (liste) html += QStringLiteral("</ul>");
    schliesseAbsatz();
    QString siehe;
    // Numbers without a panel are skipped, and with none left the heading is dropped too. The
    // title is filled in last, so a percent sign in it is not taken for a placeholder.
    for (int nr : p.siehe)
        if (const HilfePanel* q = datei.Panel(nr))
            siehe += QStringLiteral("<li><a href=\"panel:%1\">%2</a></li>")
                         .arg(nr)
                         .arg(QtString(q->titel).toHtmlEscaped());
    if (!siehe.isEmpty())
        html += QStringLiteral("<p><b>Siehe auch:</b></p><ul>") + siehe + QStringLiteral("</ul>");
    return html;
}

} // namespace

HilfeFenster::HilfeFenster(HilfeDatei datei, QWidget* parent)
    : QWidget(parent, Qt::Window), datei_(std::move(datei)) {
    setObjectName(QStringLiteral("Hilfe"));
    setWindowTitle(QtString(Text(txt::HilfeTitel)));
    auto* layout = new QVBoxLayout(this);
    auto* teiler = new QSplitter(this);
    index_ = new QListWidget(teiler);
    index_->setObjectName(QStringLiteral("Index"));
    for (const HilfePanel* p : datei_.Index()) {
        auto* item = new QListWidgetItem(QtString(p->titel), index_);
        // The panel number travels with the item, because a row in the index says nothing about
        // it.
        item->setData(Qt::UserRole, p->nummer);
    }
    text_ = new QTextBrowser(teiler);
    // The browser would otherwise try to load the panel links itself; anchorClicked is still
    // emitted.
    text_->setOpenLinks(false);
    teiler->addWidget(index_);
    teiler->addWidget(text_);
    // Extra width goes to the text, since the index keeps the default stretch of 0. The starting
    // widths add up to the window's 720.
    teiler->setStretchFactor(1, 3);
    teiler->setSizes({200, 520});
    layout->addWidget(teiler);
    auto* knoepfe = new QHBoxLayout;
    auto* inhalt = new QPushButton(QText(txt::HilfeIndexKnopf), this);
    auto* hilfeHilfe = new QPushButton(QText(txt::HilfeHilfeKnopf), this);
    auto* schliessen = new QPushButton(QText(txt::HilfeSchliessen), this);
    knoepfe->addWidget(inhalt);
    knoepfe->addWidget(hilfeHilfe);
    knoepfe->addStretch();
    knoepfe->addWidget(schliessen);
    layout->addLayout(knoepfe);
    connect(inhalt, &QPushButton::clicked, this, &HilfeFenster::ZeigeIndex);
    connect(hilfeHilfe, &QPushButton::clicked, this,
            [this] { ZeigePanel(HilfeDatei::HilfeZurHilfe); });
    connect(schliessen, &QPushButton::clicked, this, &QWidget::close);
    // Activation covers the keyboard, the click below the mouse. Neither signal comes from
    // setCurrentRow, so marking a row in ZeigePanel does not call it again.
    connect(index_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* i) { ZeigePanel(i->data(Qt::UserRole).toInt()); });
    connect(index_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* i) { ZeigePanel(i->data(Qt::UserRole).toInt()); });
    connect(text_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.scheme() == QLatin1String("panel")) ZeigePanel(url.path().toInt());
    });
    resize(720, 480);
    // The window manager may give the help the focus when a dialog closes: the undo
    // keys still reach the document, through the main window's own keys.
    for (const char* taste : {"Ctrl+Z", "Ctrl+Y", "Ctrl+Shift+Z"}) {
        auto* a = new QAction(this);
        const QKeySequence folge(QString::fromLatin1(taste));
        a->setShortcut(folge);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, [this, folge] {
            // While the help is attached to a dialog its parent is that dialog, so haupt_ goes
            // first. The first enabled action with the same key is triggered; without one the key
            // does nothing.
            QWidget* haupt = haupt_ ? haupt_.data() : parentWidget();
            if (!haupt) return;
            for (QAction* b : haupt->window()->actions())
                if (b->shortcuts().contains(folge) && b->isEnabled()) return b->trigger();
        });
    }
}

void HilfeFenster::ZeigePanel(int nummer) {
    const HilfePanel* p = datei_.Panel(nummer);
    // An unknown number, such as one from a broken link, shows the index instead.
    if (!p) return ZeigeIndex();
    panel_ = nummer;
    text_->setHtml(alsHtml(datei_, *p));
    // The index marks the panel shown; the help on help is not in it.
    int zeile = -1;
    for (int i = 0; i < index_->count(); ++i)
        if (index_->item(i)->data(Qt::UserRole).toInt() == nummer) zeile = i;
    index_->setCurrentRow(zeile);
    if (zeile < 0) index_->clearSelection();
    zeige();
}

QPoint NebenDemFenster(const QRect& haupt, const QSize& groesse, const QRect& bildschirm) {
    // Keeps the top level with the window but the help on the screen: with a screen height of 1080
    // and a help height of 480, a window at 700 gives 600. The inner max keeps the upper bound
    // from falling below the lower one, which clamp does not allow, when the help is taller than
    // the screen.
    const int oben =
        std::clamp(haupt.top(), bildschirm.top(),
                   std::max(bildschirm.top(), bildschirm.bottom() + 1 - groesse.height()));
    // QRect::right is the last pixel inside, hence the + 1. On a screen 1920 wide with a help 720
    // wide, a window from 100 to 899 puts the help at 900. One from 1000 to 1799 leaves no room on
    // the right and gives 280; one from 400 to 1599 fits neither side and gives 1200.
    if (haupt.right() + 1 + groesse.width() <= bildschirm.right() + 1)
        return {haupt.right() + 1, oben};
    if (haupt.left() - groesse.width() >= bildschirm.left())
        return {haupt.left() - groesse.width(), oben};
    // No room on either side: at the screen's right edge, over part of the window.
    return {std::max(bildschirm.left(), bildschirm.right() + 1 - groesse.width()), oben};
}

void HilfeFenster::zeige() {
    // Help asked for from a modal dialog belongs to that dialog while it is open: a
    // window of its own is blocked by it and stands behind it.
    QWidget* modal = QApplication::activeModalWidget();
    // A dialog inside the help window is left out: the help cannot become the child of its own
    // descendant.
    if (modal && modal != this && !isAncestorOf(modal)) {
        if (modal != parentWidget()) {
            // Kept from the first time on. When a second dialog follows, the parent may already be
            // a dialog and must not replace the main window here.
            if (!haupt_) haupt_ = parentWidget();
            haengeAn(modal);
            modal->installEventFilter(this);
            platziert_ = false;
        }
    }
    // The first time, and beside each dialog that holds it, it opens beside the window
    // that asked, so both stay readable.
    if (!platziert_) {
        QWidget* eigner = parentWidget() ? parentWidget()->window() : nullptr;
        QScreen* schirm = eigner ? eigner->screen() : screen();
        if (eigner && eigner->isVisible() && schirm) {
            const QSize groesse = RahmenGroesse(this);
            LegeAufDenBildschirm(
                this, QRect(NebenDemFenster(Rahmen(eigner), groesse, schirm->availableGeometry()),
                            groesse));
        } else {
            // Beside a window that is not shown yet (the first start's quick start) it
            // would stand where that window has not been placed.
            ZentriereAuf(this);
        }
        // Later calls leave the window where the user has moved it.
        platziert_ = true;
    }
    show();
    raise();
    activateWindow();
}

// A change of parent hides the window and can lose its position, so both are noted before and
// restored after. Qt::Window has to be passed again, or the help would be embedded in the new
// parent.
void HilfeFenster::haengeAn(QWidget* eigner) {
    const bool offen = isVisible();
    const QRect lage = geometry();
    setParent(eigner, Qt::Window);
    setGeometry(lage);
    if (offen) show();
}

// Reacts to whichever of Close and Hide comes first; after the move the parent test fails for the
// other. It also ignores a dialog that the help has since left. The event itself goes on to the
// dialog.
bool HilfeFenster::eventFilter(QObject* o, QEvent* e) {
    // The dialog closes: the help stays open, back with the main window, and is not
    // deleted with the dialog.
    if (o == parentWidget() && (e->type() == QEvent::Hide || e->type() == QEvent::Close)) {
        o->removeEventFilter(this);
        if (haupt_ && haupt_ != o) haengeAn(haupt_);
    }
    return QWidget::eventFilter(o, e);
}

void HilfeFenster::keyPressEvent(QKeyEvent* e) {
    // Closing only hides the window, so the next request finds the same instance.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void HilfeFenster::ZeigeIndex() {
    // -1 stands for the index, where no panel is shown.
    panel_ = -1;
    index_->clearSelection();
    index_->setCurrentRow(-1);
    QString html = QStringLiteral("<h2>") +
                   QtOhneMnemonik(Text(txt::HilfeIndexKnopf)).toHtmlEscaped() +
                   QStringLiteral("</h2><ul>");
    for (const HilfePanel* p : datei_.Index())
        html += QStringLiteral("<li><a href=\"panel:%1\">%2</a></li>")
                    .arg(p->nummer)
                    .arg(QtString(p->titel).toHtmlEscaped());
    text_->setHtml(html + QStringLiteral("</ul>"));
    zeige();
}

void InitHilfe(QWidget* fenster, Oberflaeche* ui) {
    // A second call thus replaces the window. If the file cannot be read, no window and no target
    // remain, and the user has been told.
    CloseHilfe();
    VERZEICHNISSE v = VERZEICHNISSE::Standard();
    HoleIniVerzeichnisse(ui, v);
    std::string pfad = v.programDir();
    Verbinde_Pfad(pfad, HilfeDatei::DateiName);
    auto datei = HilfeDatei::Lies(pfad);
    if (!datei) {
        Melde(ui, txt::HilfeLaden, Symbol::Information, Knoepfe::Ok);
        return;
    }
    instanz = new HilfeFenster(std::move(*datei), fenster);
    SetzeHilfeZiel([](HilfeAnfrage anfrage, int panel) {
        // The target can outlive the window, which goes with its parent.
        if (!instanz) return;
        if (anfrage == HilfeAnfrage::Index)
            instanz->ZeigeIndex();
        else
            instanz->ZeigePanel(panel);
    });
}

void CloseHilfe() {
    // The target is cleared first, so no request arrives while the window is being deleted.
    SetzeHilfeZiel({});
    delete instanz.data();
    instanz = nullptr;
}

// Null before InitHilfe, after CloseHilfe and when the help file could not be read.
HilfeFenster* HilfeInstanz() {
    return instanz.data();
}

} // namespace klav
