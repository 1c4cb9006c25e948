/*
 * Shows the typeset pages of one document and has them set anew after changes. A change starts a
 * short pause, the pause ends in a snapshot handed to the setter, and its result comes back to the
 * GUI thread, where the PDF is loaded, one page is drawn and the frame of the edited entry is laid
 * over it. The numbers of the newest run started and of the run shown decide which results count
 * and whether the mark is visible. The document pointer may be null and becomes null when the
 * document closes, so each use checks it or runs before that.
 */
#include "typeset/notenbildfenster.h"

#include "common/fensterlage.h"
#include "common/guithread.h"
#include "common/inifile.h"
#include "common/qttext.h"
#include "common/texte.h"
#include "score/kvd.h"
#include "typeset/texzustand.h"
#include "workspace/fensterregister.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <poppler-qt6.h>

#include <algorithm>

namespace klav {

namespace {

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

double Ms(std::chrono::steady_clock::time_point von) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - von)
        .count();
}

} // namespace

NotenbildFenster::NotenbildFenster(KVD* dok, Oberflaeche* ui, QWidget* eltern)
    : QWidget(eltern, Qt::Window), dok_(dok), ui_(ui), postfach_(new GuiPostfach(this)) {
    setWindowTitle(QText(txt::NotenbildTitel));
    if (dok_) {
        // Stored as a QWidget pointer because ZeigeNotenbild reads it back as one; with two base
        // classes, both ends must name the same type.
        FensterVon(dok_).notenbildWindow = static_cast<QWidget*>(this);
        dok_->MeldeAn(this);
    }

    auto* haupt = new QVBoxLayout(this);
    auto* leiste = new QHBoxLayout;
    zurueck_ = new QPushButton(QText(txt::NotenbildVorigeSeite));
    zurueck_->setObjectName("zurueck");
    vor_ = new QPushButton(QText(txt::NotenbildNaechsteSeite));
    vor_->setObjectName("vor");
    groesse_ = new QComboBox;
    groesse_->setObjectName("groesse");
    groesse_->addItem(QText(txt::NotenbildSeitenbreite));
    groesse_->addItem(QText(txt::NotenbildGanzeSeite));
    for (int p : Prozente)
        groesse_->addItem(QString::number(p) + " " + QText(txt::EinheitProzent));
    auto* groesseText = new QLabel(QText(txt::NotenbildGroesse));
    groesseText->setBuddy(groesse_);
    folgen_ = new QCheckBox(QText(txt::NotenbildFolgen));
    folgen_->setObjectName("folgen");
    folgen_->setChecked(true);
    leiste->addWidget(zurueck_);
    leiste->addWidget(vor_);
    leiste->addWidget(folgen_);
    leiste->addStretch(1);
    leiste->addWidget(groesseText);
    leiste->addWidget(groesse_);
    haupt->addLayout(leiste);

    flaeche_ = new QScrollArea;
    flaeche_->setObjectName("flaeche");
    flaeche_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    flaeche_->setBackgroundRole(QPalette::Dark);
    seitenbild_ = new QLabel;
    seitenbild_->setObjectName("seitenbild");
    // A QLabel has no click signal, so its mouse presses are taken in eventFilter.
    seitenbild_->installEventFilter(this);
    flaeche_->setWidget(seitenbild_);
    // The label keeps the size zeigeBild gives it, so a page larger than the view can be scrolled.
    flaeche_->setWidgetResizable(false);
    // A bar that came and went with the page's height would change the page width.
    flaeche_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    haupt->addWidget(flaeche_, 1);

    auto* status = new QHBoxLayout;
    seitenzahl_ = new QLabel;
    marke_ = new QLabel(QText(txt::NotenbildWirdGesetzt));
    marke_->setObjectName("marke");
    statuszeile_ = new QLabel;
    statuszeile_->setObjectName("statuszeile");
    statuszeile_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    status->addWidget(seitenzahl_);
    status->addWidget(marke_);
    status->addWidget(statuszeile_, 1);
    haupt->addLayout(status);

    connect(zurueck_, &QPushButton::clicked, this, [this] { ZeigeSeite(seite_ - 1); });
    connect(vor_, &QPushButton::clicked, this, [this] { ZeigeSeite(seite_ + 1); });
    // Connected only after the items are in: adding the first one changes the current index and
    // would already call SetzeZoom.
    connect(groesse_, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int wahl) { SetzeZoom(wahl); });

    // Starting a running timer begins its interval again, so a burst of changes leads to one run
    // after the last of them.
    pause_.setSingleShot(true);
    pause_.setInterval(Wartezeit);
    connect(&pause_, &QTimer::timeout, this, [this] { SetzeJetzt(); });

    // The setter's thread reports through the box, which drops what comes after it went.
    auto adresse = postfach_->Adresse();
    setzer_ = std::make_unique<NotenbildSetzer>(
        [this, adresse](uint64_t nummer, const NotenbildErgebnis& e) {
            // The result is copied because fertig runs later on another thread, when the reference
            // may no longer hold; the shared pointer keeps copies of the closure cheap.
            auto ergebnis = std::make_shared<NotenbildErgebnis>(e);
            adresse([this, nummer, ergebnis] { fertig(nummer, *ergebnis); });
        });

    if (!StelleFensterlageWieder(this, ui_, ini::PosNotenbild)) {
        resize(720, 900);
        ZentriereAuf(this);
    }
    zeigeZustand();
    SetzeJetzt();
}

NotenbildFenster::~NotenbildFenster() {
    // The setter goes first, while the members its callback relates to still exist.
    setzer_.reset();
    if (dok_) {
        dok_->MeldeAb(this);
        FensterGeschlossen(dok_, static_cast<QWidget*>(this));
    }
}

void NotenbildFenster::geaendert() {
    aenderung_ = std::chrono::steady_clock::now();
    if (!geschlossen_) pause_.start();
    zeigeZustand();
}

void NotenbildFenster::SetzeJetzt() {
    // A direct call also ends a waiting pause, else the same state would be set a second time when
    // it ran out.
    pause_.stop();
    if (!dok_ || geschlossen_) return;
    const auto t0 = std::chrono::steady_clock::now();
    std::optional<NotenbildAuftrag> a = NimmNotenbildAuftrag(*dok_);
    auftragMs_ = Ms(t0);
    if (!a) {
        // Nothing to set: the last pages stay, the line says why.
        fehler_ = QText(txt::NotenbildKeineStimme);
        zeigeZustand();
        return;
    }
    gestartet_ = setzer_->Starte(std::move(*a));
    zeigeZustand();
}

void NotenbildFenster::fertig(uint64_t nummer, const NotenbildErgebnis& e) {
    // The runs report in order; one overtaken by a newer start before it showed is still
    // the newest page there is, one older than the page shown is not.
    if (nummer <= gezeigt_) return;
    // With run 3 shown and run 5 started, run 4 still gets here and is displayed, but the mark
    // stays on because 5 is greater than 4.
    const auto t0 = std::chrono::steady_clock::now();
    if (e.erfolg) {
        // This constructor copies the bytes, so the loaded document does not depend on the result
        // object.
        const QByteArray daten(reinterpret_cast<const char*>(e.pdf.data()),
                               static_cast<qsizetype>(e.pdf.size()));
        std::unique_ptr<Poppler::Document> pdf = Poppler::Document::loadFromData(daten);
        if (!pdf || pdf->isLocked() || pdf->numPages() < 1) {
            fehler_ = QText(txt::NotenbildNichtLesbar);
        } else {
            pdf->setRenderHint(Poppler::Document::Antialiasing);
            pdf->setRenderHint(Poppler::Document::TextAntialiasing);
            // The marks' places are looked up when a click needs them (some 40 µs each).
            marken_ = e.marken;
            // The old places belong to the old PDF. The flag must be false before punkt is called
            // below, so that the marked entry is looked up in the new document.
            punkte_.clear();
            punkteDa_ = false;
            pdf_ = std::move(pdf);
            // The page number is kept where possible: at index 6, a new PDF of 4 pages leads to
            // index 3.
            seite_ = std::min(seite_, pdf_->numPages() - 1);
            if (const auto p = folgen_->isChecked() ? punkt(markiert_) : std::nullopt)
                seite_ = p->seite;
            QStringList hinweise;
            for (const std::string& h : e.hinweise)
                hinweise << q(h);
            fehler_ = hinweise.join(' ');
            zeichne();
        }
    } else {
        fehler_ = q(NotenbildFehlerText(e));
    }
    // Failed and unreadable runs count as shown too; otherwise the mark would stay on after an
    // error.
    gezeigt_ = nummer;
    zeigeZustand();
    zeiten_ = NotenbildZeiten{};
    // Only the newest start's snapshot time is kept, so an older run reports 0 here.
    zeiten_.auftrag = nummer == gestartet_ ? auftragMs_ : 0;
    zeiten_.erzeugen = e.erzeugenMs;
    zeiten_.kette = e.ketteMs;
    zeiten_.lesen = e.lesenMs;
    zeiten_.zeichnen = Ms(t0);
    zeiten_.gesamt = Ms(aenderung_);
    std::copy(std::begin(e.schrittMs), std::end(e.schrittMs), std::begin(zeiten_.schritte));
    emit LaufGezeigt(nummer);
}

void NotenbildFenster::zeichne() {
    if (!pdf_) return;
    std::unique_ptr<Poppler::Page> seite = pdf_->page(seite_);
    if (!seite) return;
    const QSizeF punkte = seite->pageSizeF(); // 1/72 inch
    // Four pixels are left free so that the fitted page stays inside the viewport.
    const QSize platz = flaeche_->viewport()->size() - QSize(4, 4);
    double dpi = logicalDpiX();
    // Dots per inch are pixels times 72 over points. A page of 612 x 792 points in a free area of
    // 612 x 528 pixels gives 72 by width and 48 by height: choice 0 takes 72, choice 1 the smaller
    // 48.
    if (zoom_ <= 1 && punkte.width() > 0 && punkte.height() > 0) {
        const double breite = platz.width() * 72.0 / punkte.width();
        const double hoehe = platz.height() * 72.0 / punkte.height();
        dpi = zoom_ == 0 ? breite : std::min(breite, hoehe);
    } else if (zoom_ > 1) {
        // Choices from 2 on index the percentages: choice 5 is entry 3, 125 percent, which makes
        // 120 of a screen's 96 dpi.
        dpi = dpi * Prozente[zoom_ - 2] / 100.0;
    }
    // The lower bound also catches a viewport smaller than the margin, whose free size would be
    // negative; the upper one limits the image's memory.
    dpi_ = std::clamp(dpi, 10.0, 1200.0);
    seitenPunkte_ = punkte;
    roh_ = seite->renderToImage(dpi_, dpi_);
    zeigeBild();
}

// Uses the collected list once it is complete, and until then asks the PDF for the destination
// named after the entry. Poppler counts pages from 1, the window from 0; the coordinates are
// fractions of the page, independent of the zoom.
std::optional<NotenbildPunkt> NotenbildFenster::punkt(const NotenbildStelle& stelle) const {
    if (stelle.satz < 0 || !pdf_) return std::nullopt;
    if (punkteDa_) {
        for (const NotenbildPunkt& p : punkte_)
            if (p.stelle == stelle) return p;
        return std::nullopt;
    }
    const std::unique_ptr<Poppler::LinkDestination> ziel = pdf_->linkDestination(
        q(StellenName(stelle.satz, stelle.stimme, static_cast<std::size_t>(stelle.eintrag))));
    if (!ziel || ziel->pageNumber() < 1) return std::nullopt;
    return NotenbildPunkt{stelle, ziel->pageNumber() - 1, ziel->left(), ziel->top()};
}

void NotenbildFenster::allePunkte() {
    if (punkteDa_ || !pdf_) return;
    punkte_.reserve(marken_.size());
    for (const NotenbildStelle& m : marken_)
        if (const auto p = punkt(m)) punkte_.push_back(*p);
    // Set only after the loop: with the flag on, punkt would search the unfinished list instead of
    // the PDF.
    punkteDa_ = true;
}

QRect NotenbildFenster::Rahmen(const NotenbildStelle& stelle) const {
    const auto p = punkt(stelle);
    if (!p || p->seite != seite_ || roh_.isNull()) return {};
    // The mark stands at the left of the entry on its staff's bottom line: the frame takes
    // in a note head and the staff above, in points of the page.
    const double px = dpi_ / 72.0;
    // At 144 dpi a point is 2 pixels, so a mark at (100, 200) gives a frame from (96, 152), 26
    // wide and 60 high, reaching 12 pixels below the mark.
    const double x = p->x * roh_.width(), y = p->y * roh_.height();
    return QRectF(x - 2 * px, y - 24 * px, 13 * px, 30 * px).toAlignedRect();
}

void NotenbildFenster::zeigeBild() {
    // The frame is painted on a copy, so it can move without Poppler drawing the page again.
    // Before the first page both images are null, and the empty frame keeps the painter away from
    // them.
    bild_ = roh_;
    const QRect rahmen = Rahmen(markiert_);
    if (!rahmen.isEmpty()) {
        QPainter maler(&bild_);
        maler.setPen(QPen(QColor(0, 120, 215), std::max(1.0, dpi_ / 72.0)));
        maler.drawRect(rahmen);
    }
    seitenbild_->setPixmap(QPixmap::fromImage(bild_));
    seitenbild_->resize(bild_.size());
}

void NotenbildFenster::MarkiereEintrag(const NotenbildStelle& stelle) {
    markiert_ = stelle;
    // Without following, the page is not turned or scrolled; the frame then appears only if the
    // entry lies on the page shown.
    const auto p = folgen_->isChecked() ? punkt(stelle) : std::nullopt;
    if (p && p->seite != seite_) {
        seite_ = p->seite;
        zeichne();
        zeigeZustand();
    } else {
        zeigeBild();
    }
    const QRect rahmen = Rahmen(stelle);
    if (p && !rahmen.isEmpty()) flaeche_->ensureVisible(rahmen.center().x(), rahmen.center().y());
}

void NotenbildFenster::Klicke(const QPoint& punkt) {
    if (roh_.isNull() || seitenPunkte_.width() <= 0) return;
    allePunkte();
    // The click becomes fractions of the page, as the marks are stored: pixel 300 of 1200 is 0.25.
    // The ratio of height to width goes along because equal fractions are different lengths across
    // and down.
    const NotenbildStelle s = StelleBeiPunkt(punkte_, seite_, double(punkt.x()) / roh_.width(),
                                             double(punkt.y()) / roh_.height(),
                                             seitenPunkte_.height() / seitenPunkte_.width());
    if (s.satz >= 0) emit EintragGewaehlt(s.satz, s.stimme, s.eintrag);
}

bool NotenbildFenster::eventFilter(QObject* o, QEvent* e) {
    if (o == seitenbild_ && e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::LeftButton) {
            // The label is exactly as large as the picture, so its coordinates are pixels of
            // Bild().
            Klicke(m->position().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void NotenbildFenster::SetzeZoom(int wahl) {
    const int grenze = 2 + static_cast<int>(std::size(Prozente));
    if (wahl < 0 || wahl >= grenze) return;
    zoom_ = wahl;
    // Changing the index calls this method again through the signal; that nested call finds the
    // index equal and goes no deeper.
    if (groesse_->currentIndex() != wahl) groesse_->setCurrentIndex(wahl);
    zeichne();
}

void NotenbildFenster::ZeigeSeite(int seite) {
    if (!pdf_ || seite < 0 || seite >= pdf_->numPages() || seite == seite_) return;
    seite_ = seite;
    zeichne();
    flaeche_->verticalScrollBar()->setValue(0);
    zeigeZustand();
}

int NotenbildFenster::Seiten() const {
    return pdf_ ? pdf_->numPages() : 0;
}

QString NotenbildFenster::Status() const {
    return statuszeile_->text();
}

bool NotenbildFenster::Setzt() const {
    // Asks for the mark's own state; isVisible would also be false while the whole window is not
    // shown.
    return !marke_->isHidden();
}

void NotenbildFenster::zeigeZustand() {
    // Work is pending from the first change on: during the pause, and then until the newest run
    // started has been shown.
    const bool setzt = pause_.isActive() || (setzer_ && gestartet_ > gezeigt_);
    marke_->setVisible(setzt);
    statuszeile_->setText(fehler_);
    seitenzahl_->setText(
        Seiten() > 0 ? q(TextMitZahl(txt::NotenbildSeiteVon, seite_ + 1, std::to_string(Seiten())))
                     : QString());
    zurueck_->setEnabled(seite_ > 0);
    vor_->setEnabled(seite_ + 1 < Seiten());
}

void NotenbildFenster::DokumentGeschlossen() {
    // The document goes: nothing more is set, and the window goes with it.
    pause_.stop();
    dok_->MeldeAb(this);
    FensterGeschlossen(dok_, static_cast<QWidget*>(this));
    // Cleared before close, so that neither closeEvent nor the destructor reaches for the document
    // again.
    dok_ = nullptr;
    close();
}

void NotenbildFenster::closeEvent(QCloseEvent* e) {
    // The position is saved once, and from here on neither a change nor SetzeJetzt starts another
    // run.
    if (!geschlossen_) {
        geschlossen_ = true;
        pause_.stop();
        SichereFensterlage(this, ui_, ini::PosNotenbild);
        if (dok_) FensterGeschlossen(dok_, static_cast<QWidget*>(this));
    }
    QWidget::closeEvent(e);
}

void NotenbildFenster::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Only the two fitted sizes depend on the viewport; a percentage keeps its picture.
    if (zoom_ <= 1) zeichne();
}

NotenbildFenster* ZeigeNotenbild(KVD* dok, Oberflaeche* ui) {
    if (!dok) return nullptr;
    if (auto* offen = qobject_cast<NotenbildFenster*>(
            static_cast<QWidget*>(FensterVon(dok).notenbildWindow))) {
        offen->show();
        offen->raise();
        offen->activateWindow();
        return offen;
    }
    auto* f = new NotenbildFenster(dok, ui);
    // The window has no parent and deletes itself on closing, so a caller must not keep the
    // returned pointer beyond that.
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
    return f;
}

} // namespace klav
