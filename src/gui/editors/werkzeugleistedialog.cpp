/*
 * Mirrors the state of a Werkzeugleiste in a floating tool window and sends input back to it. A
 * button click, shortcut or field edit first changes leiste_; then, except for the tempo, Zeige
 * reads back what is latched, visible, enabled and chosen. Zeige ends in zeigePalette, which keeps
 * at most one palette window and builds or removes it to match the open button that leiste_
 * reports. A close event is accepted only after Schliesse has set its flag.
 */
#include "editors/werkzeugleistedialog.h"

#include "common/fensterlage.h"
#include "common/inifile.h"
#include "common/qttext.h"
#include "common/steuerid.h"
#include "common/textids.h"
#include "editors/notation.h"
#include "editors/werkzeugleiste.h"
#include "editors/werkzeugtasten.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace klav {

namespace {

// ModusPalette is the id of the row's "<" button; zeigePalette tests for it to build a palette of
// texts instead of pictures.
constexpr int ModusPalette = 11319, KnopfGroesse = 40;

// The spin button over the denominators' fixed list: its value is the list position.
class NennerFeld : public QSpinBox {
  public:
    // The last list position is the upper bound, so valueFromText can loop up to maximum() without
    // leaving the list.
    NennerFeld() { setRange(0, static_cast<int>(std::size(NennerListe)) - 1); }

  protected:
    QString textFromValue(int v) const override {
        return QString::number(NennerListe[std::clamp(v, 0, maximum())]);
    }
    int valueFromText(const QString& t) const override {
        for (int i = 0; i <= maximum(); ++i)
            if (QString::number(NennerListe[i]) == t) return i;
        // Text that matches no denominator gives back the current position, so the choice stays as
        // it was.
        return value();
    }
};

void zeigeBild(QToolButton* k, int bild) {
    const QString pfad = QStringLiteral(":/klavaro/icons/%1.png").arg(bild);
    // The buttons are reused on every refresh, so a missing file must set an empty icon or the
    // previous value's picture would remain.
    k->setIcon(QFile::exists(pfad) ? QIcon(pfad) : QIcon());
    k->setProperty("bild", bild);
}

// A latched picture button stands out from the released ones at a glance.
const QString EingerastetStil = QStringLiteral(
    "QToolButton:checked { background: #9cc3f5; border: 3px solid #1c4f9c; border-radius: 3px; }");

// The palette: one button per value; it closes through the tool bar, also on Escape
// and from its frame's close button, which would otherwise do nothing. Minimised it
// would stay open for the tool bar, unseen, so its frame has no such button.
class PalettenDialog : public QDialog {
  public:
    PalettenDialog(QWidget* leiste, std::function<void()> schliessen)
        : QDialog(leiste, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint),
          schliessen_(std::move(schliessen)) {}

  protected:
    // The event is refused because the callback does the closing: it clicks the open "<" button
    // again, leiste_ changes its state, and zeigePalette then removes this window.
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        schliessen_();
    }
    // The base class would merely hide the dialog, leaving leiste_ with a button still marked
    // open.
    void reject() override { schliessen_(); }

  private:
    std::function<void()> schliessen_;
};

} // namespace

// A title without buttons: it closes with its editor, and minimised or maximised it
// would hide the editor's tools or cover the editor.
WerkzeugleisteDialog::WerkzeugleisteDialog(Werkzeugleiste& leiste, Oberflaeche* ui, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), leiste_(leiste),
      ui_(ui) {
    SetzeId(this, wcmd::Dialog);
    setWindowTitle(QText(txt::ToolbarTitel));
    setWindowIcon(QIcon(QStringLiteral(":/klavaro/icons/3000.png")));
    setModal(false);
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(2, 2, 2, 2);
    spalte->setSpacing(2);
    // Adds one row. Widgets with an id from ErstesPanelElement on also enter elemente_, the map
    // through which Zeige shows, hides and enables them.
    auto zeile = [&](std::initializer_list<QWidget*> teile) {
        auto* z = new QHBoxLayout;
        z->setSpacing(2);
        for (QWidget* t : teile) {
            z->addWidget(t);
            const int id = IdVon(t);
            if (id >= wcmd::ErstesPanelElement) elemente_[id] = t;
        }
        spalte->addLayout(z);
    };
    auto wahl = [&](int id) { return knopf(id, false); };
    auto bild = [&](int id) { return knopf(id, true); };
    zeile({wahl(11301), bild(wcmd::Art)});
    // Each odd id is a "<" button and the next even id its picture button: 11303 pairs with 11304,
    // and so on to 11313 with 11314.
    for (int id = 11303; id <= 11313; id += 2)
        zeile({wahl(id), bild(id + 1)});
    zeile({wahl(11315), bild(wcmd::Schluessel)});
    zeile({wahl(11317), bild(wcmd::Tonart)});
    zeile({wahl(ModusPalette)});
    zeile({bild(wcmd::AllaBreve), bild(wcmd::TaktC)});
    zaehler_ = MitId(new QLineEdit(QStringLiteral("4")), wcmd::Zaehler);
    zaehler_->setMaxLength(3);
    nenner_ = MitId(new NennerFeld, wcmd::Nenner);
    // Start values are set before the connects further down, so filling the fields calls no setter
    // on leiste_.
    nenner_->setValue(leiste_.nennerPlatz());
    zeile({zaehler_, nenner_});
    zeile({wahl(11324), bild(wcmd::Taktstrich)});
    zeile({wahl(11326), bild(wcmd::TempoEinheit)});
    tempo_ = MitId(new QSpinBox, wcmd::TempoWert);
    tempo_->setRange(1, 65535);
    tempo_->setValue(leiste_.werkzeug().tempoValue);
    zeile({tempo_});
    zeile({wahl(11350), bild(wcmd::Anker)});
    zeile({wahl(11352), bild(wcmd::Platz)});
    zeile({wahl(11354), bild(wcmd::Ausrichtung)});
    erstes_ = MitId(new QComboBox, wcmd::ErstesWort);
    letztes_ = MitId(new QComboBox, wcmd::LetztesWort);
    // Both boxes hold the same words in the same order. A combo box selects its first item as soon
    // as it is added, another reason to connect later.
    for (const std::string& w : leiste_.woerter()) {
        erstes_->addItem(QtString(w));
        letztes_->addItem(QtString(w));
    }
    zeile({erstes_});
    zeile({letztes_});
    spalte->addStretch(1);

    // Zeige does not write to this field, so the text and cursor stay undisturbed while typing.
    connect(zaehler_, &QLineEdit::textChanged, this, [this](const QString& t) {
        leiste_.SetzeZaehler(t.toStdString());
        Zeige();
    });
    connect(nenner_, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) {
        leiste_.SetzeNenner(v);
        Zeige();
    });
    connect(tempo_, qOverload<int>(&QSpinBox::valueChanged), this,
            [this](int v) { leiste_.SetzeTempo(v); });
    connect(erstes_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
        // An index of -1 means no selection and is not passed on; neither is the index leiste_
        // already shows.
        if (i >= 0 && i != leiste_.ersteWortAnzeige()) leiste_.SetzeErstesWort(i);
        Zeige();
    });
    connect(letztes_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
        if (i >= 0 && i != leiste_.letzteWortAnzeige()) leiste_.SetzeLetztesWort(i);
        Zeige();
    });
    // Accelerator table 11500: the editor's tool keys without the digits.
    for (const TastenBefehl& t : WerkzeugTasten()) {
        if (NurImEditor(t.id)) continue;
        auto* a = new QAction(this);
        a->setShortcut(t.taste);
        // The keys act while the focus is in this window or one of its fields.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        SetzeId(a, t.id);
        addAction(a);
        // The id is copied because the action outlives the loop variable t.
        connect(a, &QAction::triggered, this, [this, id = t.id] {
            leiste_.Befehl(id);
            Zeige();
        });
    }
    Zeige();
    // Without a stored position it stands at the editor's right edge, room for the
    // palettes on its left.
    if (!StelleFensterlageWieder(this, ui_, ini::PosToolbar) && owner) {
        // QRect::right() is the last pixel inside, hence the + 1 below: an editor frame at x 100
        // and 800 wide has right() 899, and this window starts at 900.
        const QRect neben = Rahmen(owner);
        LegeAufDenBildschirm(this,
                             QRect(QPoint(neben.right() + 1, neben.top()), RahmenGroesse(this)));
    }
}

// Creates a button and enters it in knoepfe_, from which Zeige refreshes it and zeigePalette finds
// the one to align with. Without focus policy, a click leaves the keyboard focus where it was.
QToolButton* WerkzeugleisteDialog::knopf(int id, bool bild) {
    auto* k = MitId(new QToolButton, id);
    k->setFocusPolicy(Qt::NoFocus);
    if (bild) {
        k->setFixedSize(KnopfGroesse, KnopfGroesse);
        // 34 of 40 pixels leave 3 on each side, the width of the latched border.
        k->setIconSize(QSize(KnopfGroesse - 6, KnopfGroesse - 6));
        // Qt toggles the button itself on a click, but Zeige then sets it from leiste_, which has
        // the last word.
        k->setCheckable(true);
        k->setStyleSheet(EingerastetStil);
    } else {
        k->setText(QStringLiteral("<"));
    }
    knoepfe_[id] = k;
    connect(k, &QToolButton::clicked, this, [this, id] { klick(id); });
    return k;
}

void WerkzeugleisteDialog::klick(int id) {
    leiste_.Klick(id);
    Zeige();
}

void WerkzeugleisteDialog::Zeige() {
    for (auto& [id, k] : knoepfe_) {
        QSignalBlocker block(k);
        if (k->isCheckable()) {
            k->setChecked(leiste_.Unten(id));
            zeigeBild(k, leiste_.Bild(id));
        }
        k->setToolTip(QtString(leiste_.Tipp(id)));
    }
    for (auto& [id, e] : elemente_) {
        e->setVisible(leiste_.Sichtbar(id));
        e->setEnabled(leiste_.Aktiv(id));
    }
    {
        // Unblocked, a changed index would run the handlers connected in the constructor and enter
        // Zeige again from within.
        QSignalBlocker a(erstes_), b(letztes_);
        erstes_->setCurrentIndex(leiste_.ersteWortAnzeige());
        letztes_->setCurrentIndex(leiste_.letzteWortAnzeige());
    }
    zeigePalette();
}

// Compares the palette on screen with the one leiste_ wants. A matching palette stays as it is,
// another is removed, and a new one is built only when a button is open.
void WerkzeugleisteDialog::zeigePalette() {
    const int offen = leiste_.offenerKnopf();
    if (palette_ && (!offen || IdVon(palette_) != leiste_.offenerDialog())) {
        palette_->hide();
        // Deletion is deferred because this call may come from a click or close event of the
        // palette itself, which must still exist when its handler returns.
        palette_->deleteLater();
        palette_ = nullptr;
    }
    if (!offen || palette_) return;
    const PalettenZeile* z = PalettenZeileVon(offen);
    palette_ = MitId(new PalettenDialog(this, [this] { schliessePalette(); }), z->dialog);
    auto* raster = new QGridLayout(palette_);
    raster->setContentsMargins(2, 2, 2, 2);
    raster->setSpacing(1);
    // Up to 12 values share one row; more are split over two, the first taking the odd one. With
    // 13 values breit is 7, so value 7 lands in row 1, column 0.
    const int breit = z->werte > 12 ? (z->werte + 1) / 2 : z->werte;
    for (int v = 0; v < z->werte; ++v) {
        auto* k = MitId(new QToolButton, wcmd::ErsterPalettenKnopf + v);
        k->setCheckable(true);
        k->setChecked(v == leiste_.PalettenWert());
        k->setFocusPolicy(Qt::NoFocus);
        k->setStyleSheet(EingerastetStil);
        // A row without a picture button has 0 here, so the tip is looked up by the open button
        // instead.
        k->setToolTip(QtString(WertTipp(z->bildKnopf ? z->bildKnopf : offen, v)));
        if (offen == ModusPalette) {
            k->setText(QtString(ModusName(static_cast<unsigned>(v))));
        } else {
            k->setFixedSize(KnopfGroesse, KnopfGroesse);
            k->setIconSize(QSize(KnopfGroesse - 6, KnopfGroesse - 6));
            zeigeBild(k, BildFuer(z->bildKnopf, v));
        }
        connect(k, &QToolButton::clicked, this, [this, v] {
            leiste_.Waehle(v);
            Zeige();
        });
        // The mode texts stand in one column; pictures in rows (notes above, rests below).
        if (offen == ModusPalette)
            raster->addWidget(k, v, 0);
        else
            raster->addWidget(k, v / breit, v % breit);
    }
    palette_->adjustSize();
    const QWidget* knopf = knoepfe_[offen];
    const QPoint oben = knopf->mapToGlobal(QPoint(0, 0));
    palette_->show();
    const QSize groesse = RahmenGroesse(palette_);
    // Places the palette left of this window, level with the pressed button: with this frame at x
    // 900 and a palette 280 wide, it starts at 620.
    LegeAufDenBildschirm(palette_,
                         QRect(QPoint(Rahmen(this).left() - groesse.width(), oben.y()), groesse));
}

// As a second press on its "<" button: the row keeps its value.
void WerkzeugleisteDialog::schliessePalette() {
    // With no button open there is nothing to press again, and the call does nothing.
    if (leiste_.offenerKnopf()) klick(leiste_.offenerKnopf());
}

void WerkzeugleisteDialog::Schliesse() {
    // The position is stored before closing, and the flag must be set before close(), since
    // closeEvent would otherwise refuse.
    SichereFensterlage(this, ui_, ini::PosToolbar);
    schliessen_ = true;
    close();
}

void WerkzeugleisteDialog::closeEvent(QCloseEvent* e) {
    if (schliessen_)
        e->accept();
    else
        e->ignore();
}

} // namespace klav
