/*
 * Puts the graphic note editor ed_ into a Qt main window. Menu items, keys and scroll bars become
 * calls on ed_, and the Wirkung these return tells wirke what to refresh; painting runs the other
 * way, with ed_ filling a list that maler_ draws. OeffneGraphikEditor enters a new window in the
 * document's register and then calls Starte, followed by StelleWieder if the same movement was
 * open before; closeEvent stores that state before it shuts the editor. The editor counts y
 * upwards from the bottom edge and Qt downwards from the top, so y is flipped at each crossing.
 */
#include "editors/graphikeditorfenster.h"
#include "editors/texteditorfenster.h"
#include "editors/werkzeugtasten.h"

#include "common/fensterlage.h"
#include "common/inifile.h"
#include "common/qttext.h"
#include "common/ressourcen.h"
#include "common/steuerid.h"
#include "common/textids.h"
#include "common/verlaufsaktionen.h"
#include "score/kvd.h"
#include "score/verlauf.h"
#include "shell/hilfepanels.h"
#include "workspace/fensterregister.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

#include <array>

namespace klav {

namespace {
// The pointers' hot spot: where their cross meets, on the note head.
constexpr int ZeigerX = 10, ZeigerY = 22;

QScrollBar* balken(Qt::Orientation o) {
    auto* b = new QScrollBar(o);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// A scroll bar as the system's: a thumb of sichtbar of gesamt over the range.
void stelle(QScrollBar* b, const Rollbalken& r) {
    // The bar only mirrors the editor's state here, so its change signals stay silent.
    QSignalBlocker block(b);
    b->setRange(r.min, r.max);
    b->setValue(r.pos);
    const int spanne = r.max - r.min;
    // Qt draws the thumb as pageStep / (range + pageStep), so this solves for the share sichtbar /
    // gesamt. With a range of 100, sichtbar 200 and gesamt 600 the step is 200 * 100 / 400 = 50,
    // and 50 / 150 is the wanted third. The condition also keeps the divisor above zero when
    // everything fits.
    b->setPageStep(
        r.gesamt > r.sichtbar && spanne > 0
            ? static_cast<int>(static_cast<long>(r.sichtbar) * spanne / (r.gesamt - r.sichtbar))
            : 1);
    b->setProperty("sichtbar", r.sichtbar);
    b->setProperty("gesamt", r.gesamt);
}

Rollen rollart(int aktion) {
    switch (aktion) {
    case QAbstractSlider::SliderSingleStepSub:
        return Rollen::ZeileZurueck;
    case QAbstractSlider::SliderSingleStepAdd:
        return Rollen::ZeileVor;
    case QAbstractSlider::SliderPageStepSub:
        return Rollen::SeiteZurueck;
    case QAbstractSlider::SliderPageStepAdd:
        return Rollen::SeiteVor;
    case QAbstractSlider::SliderMove:
        return Rollen::Ziehen;
    // Jumps to either end come here too; the callers pass the slider position along, which says
    // where to go.
    default:
        return Rollen::Position;
    }
}
} // namespace

// The client window: paints the rows, shows the tool's pointer.
class GraphikFlaeche : public QWidget {
  public:
    explicit GraphikFlaeche(GraphikEditorFenster& f) : fenster_(f) {
        // Qt erases nothing before paintEvent, so the drawing has to cover the exposed area
        // itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
        // Without tracking, moves would arrive only while a button is held, and the pointer would
        // not follow the tool.
        setMouseTracking(true);
        setMinimumSize(60, 40);
        setObjectName("client");
    }
    // Indexed by pointer id minus 3100, so ids 3100 to 3114 fit.
    std::array<QCursor, 15> zeiger;

  protected:
    void resizeEvent(QResizeEvent*) override { fenster_.ed_.SetzeGroesse(width(), height()); }
    void paintEvent(QPaintEvent* e) override {
        GraphikEditor& ed = fenster_.ed_;
        ed.SetzeGroesse(width(), height());
        const QRect r = e->rect();
        Zeichnungen liste;
        // The exposed rows as a range from the bottom, upper end exclusive: at height 400, Qt rows
        // 100 to 149 become 250 to 300. QRect::bottom() is the last row inside, hence the 1 on
        // that side only.
        ed.Zeichne(liste, height() - 1 - r.bottom(), height() - r.top());
        QPainter p(this);
        // Chosen at each paint, because a menu command can switch between symbol files and
        // outlines while the window is open.
        fenster_.maler_.SetzeUmrisse(fenster_.ed_.symbole.ausDateien() ? nullptr
                                                                       : &fenster_.umrisse_);
        fenster_.maler_.Male(p, height(), liste);
    }
    void mouseMoveEvent(QMouseEvent*) override { fenster_.zeigeZeiger(); }
    // Qt's default double-click handler calls this as well, so the second of two quick clicks
    // counts as a click of its own.
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton)
            fenster_.klick(e->position().toPoint(), Maustaste::Links);
        if (e->button() == Qt::RightButton)
            fenster_.klick(e->position().toPoint(), Maustaste::Rechts);
    }

  private:
    GraphikEditorFenster& fenster_;
};

// maler_ is built from ed_'s symbols, so ed_ must be declared before it in the class. ui may be
// null.
GraphikEditorFenster::GraphikEditorFenster(Oberflaeche* ui, QWidget* owner)
    : QMainWindow(owner), ui_(ui), ed_(ui), maler_(ed_.anzeige.symbols) {
    LadeRessourcen();
    SetzeId(this, 3000);
    setObjectName("GraphikKlasse");
    setWindowIcon(QIcon(":/klavaro/icons/3000.png"));
    if (ui_) ui_->Wartezeiger(true);
    auto* mitte = new QWidget;
    auto* raster = new QGridLayout(mitte);
    raster->setContentsMargins(0, 0, 0, 0);
    raster->setSpacing(0);
    flaeche_ = new GraphikFlaeche(*this);
    vertikal_ = balken(Qt::Vertical);
    horizontal_ = balken(Qt::Horizontal);
    raster->addWidget(flaeche_, 0, 0);
    raster->addWidget(vertikal_, 0, 1);
    raster->addWidget(horizontal_, 1, 0);
    setCentralWidget(mitte);
    horizontal_->setRange(0, ZeitBalkenEnde);
    horizontal_->setValue(0);
    // When actionTriggered arrives, the slider position has already moved but value() has not, so
    // the new place is read from sliderPosition().
    connect(vertikal_, &QScrollBar::actionTriggered, this,
            [this](int a) { wirke(ed_.RolleVertikal(rollart(a), vertikal_->sliderPosition())); });
    connect(horizontal_, &QScrollBar::actionTriggered, this, [this](int a) {
        wirke(ed_.RolleHorizontal(rollart(a), horizontal_->sliderPosition()));
    });
    // While the thumb is dragged the editor gets Ziehen; letting go sends the final place once
    // more as Position.
    connect(horizontal_, &QScrollBar::sliderReleased, this, [this] {
        wirke(ed_.RolleHorizontal(Rollen::Position, horizontal_->sliderPosition()));
    });

    // Closing waits for the event loop: the constructor goes on and completes the window, and
    // OeffneGraphikEditor can still set it to delete itself on close.
    if (!ed_.LadeSymbole())
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    else
        LadeUmrisse(ed_, umrisse_);
    maler_.Vergiss();
    for (int i = 0; i < 15; ++i)
        flaeche_->zeiger[static_cast<std::size_t>(i)] =
            QCursor(QPixmap(QString(":/klavaro/icons/%1.png").arg(3100 + i)), ZeigerX, ZeigerY);
    baueMenue();
    baueTasten();
    // Comes after both builders, since it walks the actions they enter in aktionen_.
    zeigeHaken();
    if (ui_) ui_->Wartezeiger(false);
    resize(720, 480);
}

// Covers a window destroyed without a closeEvent, for example together with its owner;
// geschlossen_ keeps the register from being told twice.
GraphikEditorFenster::~GraphikEditorFenster() {
    if (!geschlossen_ && dok_) FensterGeschlossen(dok_, static_cast<QWidget*>(this));
}

QWidget* GraphikEditorFenster::flaeche() const {
    return flaeche_;
}

QAction* GraphikEditorFenster::aktion(int id) const {
    auto it = aktionen_.find(id);
    return it == aktionen_.end() ? nullptr : it->second;
}

void GraphikEditorFenster::baueMenue() {
    // One number serves as string id, control id and command: it picks the text, marks the action
    // and is what Befehl gets. The entry in aktionen_ lets zeigeHaken and aktion() reach the item
    // later.
    auto punkt = [this](QMenu* m, int id, bool haken = false) {
        QAction* a = m->addAction(QText(id));
        a->setData(id);
        SetzeId(a, id);
        a->setCheckable(haken);
        connect(a, &QAction::triggered, this, [this, id] { Befehl(id); });
        aktionen_[id] = a;
        return a;
    };
    auto unter = [](QMenu* m, int textId, int id) {
        QMenu* u = m->addMenu(QText(textId));
        SetzeId(u->menuAction(), id);
        return u;
    };
    QMenuBar* leiste = menuBar();
    QMenu* zoom = leiste->addMenu(QText(3201));
    SetzeId(zoom->menuAction(), 3201);
    QMenu* beide = unter(zoom, 3202, 3202);
    for (int id : {3203, 3204, 3205})
        punkt(beide, id);
    QMenu* vert = unter(zoom, txt::GraphikVertikal, 3206);
    for (int id : {3207, 3208, 3209})
        punkt(vert, id);
    // Shares the control id 3206 with the vertical submenu; only the text tells them apart, which
    // is why unter takes two ids.
    QMenu* hor = unter(zoom, txt::GraphikHorizontal, 3206);
    for (int id : {3211, 3212, 3213, 3214, 3215})
        punkt(hor, id);
    // These two must follow the loops above: for an id not yet entered, the index operator would
    // give a null action.
    aktionen_[gcmd::WenigGroesser]->setShortcuts({QKeySequence(Qt::Key_Plus)});
    aktionen_[gcmd::WenigKleiner]->setShortcuts({QKeySequence(Qt::Key_Minus)});

    QMenu* anzeigen = leiste->addMenu(QText(3220));
    SetzeId(anzeigen->menuAction(), 3220);
    for (int id = gcmd::ErsterFilter; id <= gcmd::LetzterFilter; ++id)
        punkt(anzeigen, id, true);
    anzeigen->addSeparator();
    punkt(anzeigen, gcmd::Mauszeiger, true);
    punkt(anzeigen, gcmd::Hilfslinien, true);
    punkt(anzeigen, gcmd::SymboleAusDateien, true);

    QMenu* raster = leiste->addMenu(QText(3300));
    SetzeId(raster->menuAction(), 3300);
    // The grid value travels inside the command id, as gcmd::Raster plus r, so no separate table
    // links item and value.
    for (uint16_t r : RasterWerte)
        punkt(raster, gcmd::Raster + r, true);
    raster->addSeparator();
    punkt(raster, gcmd::Triolen, true);

    QMenu* auto_ = leiste->addMenu(QText(3372));
    SetzeId(auto_->menuAction(), 3372);
    punkt(auto_, gcmd::AutoAbstaende, true);
    punkt(auto_, gcmd::AutoTaktstriche, true);
    QMenu* lied = unter(auto_, 3375, 3375);
    punkt(lied, gcmd::JederTon, true);
    for (int id = gcmd::JederSchlag; id <= gcmd::JederVierteSchlag; ++id)
        punkt(lied, id, true);

    // dok_ is read when the menu opens or a step runs, not now: the menu is built in the
    // constructor, before Starte sets the document.
    BaueVerlauf(
        this, leiste->addMenu(QText(txt::MenueBearbeiten)), [this] { return dok_; },
        [this](bool r) { WendeVerlauf(dok_, r); });

    QAction* hilfe = leiste->addAction(QText(gcmd::Hilfe));
    SetzeId(hilfe, gcmd::Hilfe);
    // F1 is free among the editor's keys; it reaches the tool bar, the editor's tool
    // window, as well.
    hilfe->setShortcut(QKeySequence(Qt::Key_F1));
    aktionen_[gcmd::Hilfe] = hilfe;
    connect(hilfe, &QAction::triggered, this, [this] { Befehl(gcmd::Hilfe); });
}

// Accelerator table 3000: scrolling here, the tool keys for the tool bar.
void GraphikEditorFenster::baueTasten() {
    const TastenBefehl tasten[] = {
        {gcmd::Links, Qt::Key_Left},        {gcmd::Rechts, Qt::Key_Right},
        {gcmd::Hoch, Qt::Key_Up},           {gcmd::Runter, Qt::Key_Down},
        {gcmd::SeiteLinks, Qt::Key_PageUp}, {gcmd::SeiteRechts, Qt::Key_PageDown},
    };
    auto taste = [this](int id, const QKeySequence& folge) {
        auto* a = new QAction(this);
        a->setShortcut(folge);
        a->setData(id);
        SetzeId(a, id);
        // A shortcut of an action that sits in no menu works only once the action belongs to a
        // widget.
        addAction(a);
        aktionen_[id] = a;
        connect(a, &QAction::triggered, this, [this, id] { Befehl(id); });
    };
    for (const TastenBefehl& t : tasten)
        taste(t.id, t.taste);
    for (const TastenBefehl& t : WerkzeugTasten())
        taste(t.id, t.taste);
}

// Takes the marks from the editor, which alone decides them. setChecked does not emit triggered,
// so this cannot start a command again.
void GraphikEditorFenster::zeigeHaken() {
    for (auto& [id, a] : aktionen_) {
        if (a->isCheckable()) a->setChecked(ed_.Haken(id));
        if (id == gcmd::Triolen || id == gcmd::GroesserVertikal || id == gcmd::WenigGroesser ||
            id == gcmd::VielGroesser)
            a->setEnabled(ed_.Aktiv(id));
    }
}

void GraphikEditorFenster::setzeVertikal() {
    stelle(vertikal_, ed_.VertikalerBalken());
    zeigeHaken();
}

void GraphikEditorFenster::setzeHorizontal() {
    stelle(horizontal_, ed_.HorizontalerBalken());
    zeigeHaken();
}

void GraphikEditorFenster::setzeTitel() {
    setWindowTitle(QtString(ed_.SetzeFensterTitel()));
    zeigeHaken();
}

void GraphikEditorFenster::Starte(const EditorZiel& ziel) {
    dok_ = ziel.document;
    const Werkzeugleiste* vorher = ed_.leiste.get();
    ed_.Starte(ziel);
    ed_.beiZeiger = [this] { zeigeZeiger(); };
    // The dialog is built on one tool bar object, so it is replaced when the editor has a
    // different one after its start.
    if (ed_.leiste.get() != vorher || !leiste_) {
        if (leiste_) leiste_->Schliesse();
        leiste_ = new WerkzeugleisteDialog(*ed_.leiste, ui_, this);
        leiste_->setAttribute(Qt::WA_DeleteOnClose);
        leiste_->show();
    }
    ed_.beiAenderung = [this](GraphikEditor::Anlass a) {
        if (a == GraphikEditor::Anlass::Weg) {
            // Queued, because the editor is still in the middle of reporting the change, and
            // closeEvent would shut it down under that call.
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
            return;
        }
        setzeTitel();
        setzeVertikal();
        flaeche_->update();
    };
    // On a first start the callbacks were set only after ed_.Starte, so whatever changed during it
    // is shown here.
    setzeTitel();
    setzeVertikal();
    setzeHorizontal();
    flaeche_->update();
}

// Needs a started editor. A negative laenge leaves the tool bar's note length as it is.
void GraphikEditorFenster::StelleWieder(long links, int laenge) {
    ed_.SetzeLinks(links);
    if (ed_.leiste && laenge >= 0) ed_.leiste->SetzeLaenge(static_cast<int16_t>(laenge));
    if (leiste_) leiste_->Zeige();
    setzeHorizontal();
    zeigeZeiger();
    flaeche_->update();
}

void GraphikEditorFenster::ZeigeStimme(int v) {
    ed_.ZeigeStimme(v);
    setzeVertikal();
    flaeche_->update();
}

void GraphikEditorFenster::wirke(const Wirkung& w) {
    // Queued, since the call may come from an action or scroll bar of this very window, which
    // closing can delete.
    if (w.schliessen) QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    if (w.hilfe) emit hilfeAngefordert(hilfepanel::Graphikeditor);
    if (w.titel) setzeTitel();
    if (w.vertikal) setzeVertikal();
    if (w.horizontal) setzeHorizontal();
    if (w.zeiger) zeigeZeiger();
    if (w.zeichnen) flaeche_->update();
    // Runs even when no flag is set: Qt has already toggled a clicked checkable item by itself,
    // and this puts it back to what the editor says.
    zeigeHaken();
}

void GraphikEditorFenster::Befehl(int id) {
    Wirkung w = ed_.Befehl(id);
    // Has to run before wirke: if the outlines cannot be loaded, it switches back to the symbol
    // files, and the check mark and repaint must show that.
    if (id == gcmd::SymboleAusDateien) LadeUmrisse(ed_, umrisse_);
    if (w.werkzeug) {
        if (leiste_) leiste_->Zeige();
        emit werkzeugBefehl(id);
    }
    wirke(w);
}

void GraphikEditorFenster::klick(QPoint p, Maustaste taste) {
    const int hoehe = flaeche_->height();
    // The editor must know the same height that is used to flip y below; at height 400 a click on
    // Qt row 0 becomes 399.
    ed_.SetzeGroesse(flaeche_->width(), hoehe);
    const KlickWirkung k = BearbeiteKlick(ed_, p.x(), hoehe - 1 - p.y(), taste);
    if (leiste_) leiste_->Zeige();
    if (k.warnton) QApplication::beep();
    if (k.gerollt) {
        setzeHorizontal();
        flaeche_->update();
    } else if (k.bereich) {
        // The inverse of the flip in paintEvent: y0 = 250 and y1 = 300 at height 400 give Qt rows
        // 100 to 149. Both corners belong to the QRect, so column x1 is repainted too.
        flaeche_->update(QRect(QPoint(k.x0, hoehe - k.y1), QPoint(k.x1, hoehe - 1 - k.y0)));
    }
    zeigeZeiger();
}

void GraphikEditorFenster::zeigeZeiger() {
    const int i = ed_.zeigerId() - 3100;
    // An id outside the 15 loaded pointers gets the plain arrow, as does a user who has turned
    // changing pointers off.
    if (ed_.einstellungen.changePointer() && i >= 0 && i < 15)
        flaeche_->setCursor(flaeche_->zeiger[static_cast<std::size_t>(i)]);
    else
        flaeche_->setCursor(Qt::ArrowCursor);
}

void GraphikEditorFenster::closeEvent(QCloseEvent* e) {
    if (!geschlossen_) {
        // Set before anything else, so that neither a second close nor the destructor repeats the
        // steps below.
        geschlossen_ = true;
        SichereFensterlage(this, ui_, ini::PosGraphikEdit);
        if (leiste_) leiste_->Schliesse();
        const int satz = ed_.anzeige.movement;
        // Read before ed_.Schliesse(), and only from a started editor, so a window that never got
        // its movement does not overwrite the state remembered earlier.
        if (dok_ && ed_.gestartet())
            FensterVon(dok_).graphikStand = {satz, ed_.anzeige.firstVoice, ed_.links().gesamt(), 0,
                                             ed_.werkzeug.durationIndex};
        ed_.Schliesse();
        // Another editor may still show this movement, and then it stays marked as open. This
        // window is left out of the search because the register still lists it.
        if (dok_ && EditorAufSatz(dok_, satz, this)) dok_->SetzeSatzOffen(satz, true);
        // Also when the editor's movement went: its place in the register is freed.
        if (dok_) FensterGeschlossen(dok_, static_cast<QWidget*>(this));
    }
    e->accept();
}

// Returns null without a document or when the movement has no first voice. The window deletes
// itself on close, so the pointer is good only until then.
GraphikEditorFenster* OeffneGraphikEditor(KVD* dok, int satz, int stimme, Oberflaeche* ui) {
    if (!dok || !dok->HoleStimme(satz, 0)) return nullptr;
    auto* f = new GraphikEditorFenster(ui);
    f->setAttribute(Qt::WA_DeleteOnClose);
    DokumentFenster& register_ = FensterVon(dok);
    register_.graphicEditorWindow = static_cast<QWidget*>(f);
    dok->SetzeSatzOffen(satz, true);
    if (!StelleFensterlageWieder(f, ui, ini::PosGraphikEdit)) ZentriereAuf(f);
    f->show();
    const EditorStand stand = register_.graphikStand;
    const bool wieder = stand.satz == satz;
    // A voice asked for wins, then the remembered one if the movement is the same, then 0. With
    // movement 2 and voice 3 remembered, a call for movement 2 and voice -1 shows voice 3, for
    // movement 1 voice 0.
    f->Starte({dok, satz, stimme >= 0 ? stimme : wieder ? stand.stimme : 0});
    if (wieder) f->StelleWieder(stand.position, stand.laenge);
    return f;
}

// An empty register entry or a window of another class gives null from qobject_cast and is passed
// over. ausser lets a closing window ask about the others.
bool EditorAufSatz(const KVD* dok, int satz, const QWidget* ausser) {
    const DokumentFenster& r = FensterVon(dok);
    if (auto* g = qobject_cast<GraphikEditorFenster*>(static_cast<QWidget*>(r.graphicEditorWindow)))
        if (g != ausser && g->editor().gestartet() && g->editor().anzeige.movement == satz)
            return true;
    if (auto* t = qobject_cast<TextEditorFenster*>(static_cast<QWidget*>(r.textEditorWindow)))
        if (t != ausser && t->editor().movement == satz) return true;
    return false;
}

// Does nothing while the symbols come from files. If loading fails, the user is told and the
// editor falls back to the files, so callers must ask ausDateien() afresh afterwards.
void LadeUmrisse(GraphikEditor& ed, SymbolUmrisse& umrisse) {
    std::string pfad;
    if (ed.symbole.ausDateien() || umrisse.Lade(SymbolVerzeichnis(ed.ui()), &pfad)) return;
    Melde(ed.ui(), txt::NotenschriftFehlt, Symbol::Warnung, Knoepfe::Ok, pfad);
    ed.symbole.setAusDateien(1);
}

QImage MaleGraphikEditor(GraphikEditor& ed, int breite, int hoehe) {
    QImage bild(breite, hoehe, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it needs a ground before the drawings go on it.
    bild.fill(Qt::white);
    ed.SetzeGroesse(breite, hoehe);
    Zeichnungen liste;
    ed.Zeichne(liste);
    QPainter p(&bild);
    SymbolUmrisse umrisse;
    LadeUmrisse(ed, umrisse);
    // The source is picked only after LadeUmrisse, which may have switched to the files.
    SymbolMaler maler(ed.anzeige.symbols, ed.symbole.ausDateien() ? nullptr : &umrisse);
    maler.Male(p, hoehe, liste);
    return bild;
}

} // namespace klav
