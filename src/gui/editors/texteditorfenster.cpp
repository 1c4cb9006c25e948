/*
 * Shows a voice's entries as text lines with a form below, as a shell round TEXTEDITOR, which
 * holds the entries, the selection and the form's values. Before an action or a line choice
 * formAusFeldern copies the widgets into ed_.form; the editor then acts, and feldernAusForm writes
 * the form back. Action buttons and block menu share fuehreAus, and changes made elsewhere arrive
 * through beiAenderung. OeffneTextEditor marks the movement open and restores the last position,
 * which done stores on closing.
 */
#include "editors/texteditorfenster.h"

#include "common/fensterlage.h"
#include "common/inifile.h"
#include "common/qttext.h"
#include "common/steuerid.h"
#include "common/texte.h"
#include "common/verlaufsaktionen.h"
#include "editors/graphikeditorfenster.h"
#include "editors/notation.h"
#include "editors/notenbilder.h"
#include "editors/textspin.h"
#include "score/kvd.h"
#include "score/verlauf.h"
#include "shell/hilfepanels.h"
#include "workspace/fensterregister.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QCursor>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdio>

namespace klav {

// The entry list: lines are made only when the view shows them.
class EintragModell : public QAbstractListModel {
  public:
    // The model keeps a reference to the editor and copies no lines, so the editor has to outlive
    // it, and aktualisiere must follow each change in the number of lines.
    EintragModell(const TEXTEDITOR& ed, QObject* parent) : QAbstractListModel(parent), ed_(ed) {}
    int rowCount(const QModelIndex& eltern) const override {
        // The list is flat: a valid parent has no rows below it.
        return eltern.isValid() ? 0 : static_cast<int>(ed_.ListenZeilenAnzahl());
    }
    QVariant data(const QModelIndex& i, int rolle) const override {
        if (rolle != Qt::DisplayRole || !i.isValid()) return {};
        return QString::fromStdString(ed_.ListenZeile(i.row()));
    }
    // After a change of the editor: lines added at the end are inserted, an unchanged
    // count only redraws, anything else rebuilds the list.
    void aktualisiere(bool nurAngehaengt) {
        // rowCount already answers with the new number, while zeilen_ holds what the view was last
        // told. The difference decides which message the view gets.
        int neu = rowCount({});
        if (nurAngehaengt && neu > zeilen_) {
            // With 12 lines known and 14 now present, rows 12 to 13 are announced as new.
            beginInsertRows({}, zeilen_, neu - 1);
            endInsertRows();
        } else if (nurAngehaengt && neu == zeilen_) {
            if (neu > 0) emit dataChanged(index(0), index(neu - 1));
        } else {
            // A reset also clears the view's current line, which is why zeigeZustand selects it
            // again afterwards.
            beginResetModel();
            endResetModel();
        }
        zeilen_ = neu;
    }

  private:
    const TEXTEDITOR& ed_;
    int zeilen_ = 0;
};

namespace {

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

std::string s(const QString& t) {
    return t.toStdString();
}

// Makes a line edit no longer than grenze characters and about as wide. If an M is 10 pixels wide
// and grenze is 4, the widest it gets is 10 * 6 + 8 = 68 pixels.
QLineEdit* feld(int grenze, const char* name) {
    auto* f = new QLineEdit;
    f->setMaxLength(grenze);
    f->setObjectName(name);
    QFontMetrics m(f->font());
    f->setMaximumWidth(m.horizontalAdvance('M') * (grenze + 2) + 8);
    return f;
}

// Collects name(0) to name(anzahl - 1), so a position in the list is the number the name function
// takes.
QStringList namen(std::string (*name)(unsigned), unsigned anzahl) {
    QStringList l;
    for (unsigned i = 0; i < anzahl; ++i)
        l << q(name(i));
    return l;
}

// Indexed by the id of the octave button. The order must match the button texts in
// baueSchluesselGruppe: id 0 is "16" with value 2, id 3 is "-8" with value -1.
constexpr int OktavWerte[5] = {2, 1, 0, -1, -2};

} // namespace

TextEditorFenster::TextEditorFenster(KVD* dok, int satz, int stimme, Oberflaeche* ui,
                                     QWidget* owner)
    : QDialog(owner), dok_(dok), ui_(ui), ed_(dok, satz, stimme, ui, &ablage_) {
    SetzeId(this, 310);
    setWindowTitle("Textnoteneditor");
    setModal(false);
    // Registered under its QWidget address, the same one that FensterGeschlossen gets when the
    // window goes.
    if (dok_) FensterVon(dok_).textEditorWindow = static_cast<QWidget*>(this);
    const bool gespeichert = StelleFensterlageWieder(this, ui_, ini::PosTextEdit);

    auto* haupt = new QVBoxLayout(this);
    reiter_ = new QTabBar;
    reiter_->setObjectName("reiter");
    // The tabs are filled before currentChanged is connected, and zeigeReiter blocks the signal as
    // well, so building them does not switch the voice.
    zeigeReiter();
    haupt->addWidget(reiter_);
    auto* seite = new QWidget;
    SetzeId(seite, 9201);
    seite->setWindowTitle("Noten Editieren");
    baueSeite(seite);
    haupt->addWidget(seite, 1);

    connect(reiter_, &QTabBar::currentChanged, this, [this](int v) {
        // The index is -1 when the bar has no tab left, and there is no voice to switch to.
        if (v < 0) return;
        ed_.WechsleStimme(v);
        zeigeZustand();
    });

    ed_.ZeigeStimme();
    zeigeZustand();
    // A tool, the settings or the workspace changed the score: the window follows.
    ed_.beiAenderung = [this](TEXTEDITOR::Anlass anlass) {
        // On Weg the window closes and returns at once, so nothing more is read from the editor
        // for display.
        if (anlass == TEXTEDITOR::Anlass::Weg) return done(QDialog::Accepted);
        // The tabs are rebuilt first, since the number of voices may differ. zeigeZustand then
        // refreshes the rest and, without an argument, rebuilds the list.
        if (anlass == TEXTEDITOR::Anlass::Stimmen) zeigeReiter();
        zeigeZustand();
    };
    menue_->addSeparator();
    // The history entries follow the block commands in the same menu. The document is fetched
    // through a function at the time of use rather than handed over once.
    BaueVerlauf(
        this, menue_, [this] { return dok_; }, [this](bool r) { WendeVerlauf(dok_, r); });
    // The first time beside nothing else: over the window it was opened from.
    if (!gespeichert) ZentriereAuf(this);
}

void TextEditorFenster::zeigeReiter() {
    // Built anew without turning the page: the editor has its voice already.
    const QSignalBlocker still(reiter_);
    while (reiter_->count() > 0)
        reiter_->removeTab(reiter_->count() - 1);
    int stimmen = dok_ ? dok_->HoleStimmenAnzahl(ed_.movement) : 0;
    // 255 in place of a count is taken as no voices; otherwise the loop would make 255 tabs.
    if (stimmen == 255) stimmen = 0;
    for (int v = 0; v < stimmen; ++v) {
        char name[64];
        // Voices count from 0 in the score and from 1 on the tabs, so voice 0 is labelled with 1.
        // snprintf cuts a longer text to fit name.
        std::snprintf(name, sizeof name, Text(txt::StimmeNummer), v + 1);
        reiter_->addTab(QString::fromUtf8(name));
    }
    reiter_->setCurrentIndex(ed_.voice);
}

void TextEditorFenster::StelleWieder(long eintrag, int rollen) {
    // The entry number is turned into a line number, as the two can differ. A number equal to
    // Anzahl() is accepted too; a larger one, left from before entries were deleted, is ignored.
    if (eintrag >= 0 && eintrag <= ed_.Anzahl())
        zeileGewaehlt(static_cast<int>(ed_.ListenPosition(eintrag)));
    // Set last, because zeileGewaehlt scrolls to the chosen line and would undo the stored scroll
    // position.
    liste_->verticalScrollBar()->setValue(rollen);
}

// The widgets are not read into the form first, so zeigeZustand replaces what was typed since then
// with the form's values.
void TextEditorFenster::ZeigeNeu() {
    ed_.ZeigeStimme();
    zeigeZustand();
}

TextEditorFenster::~TextEditorFenster() {
    // For a window destroyed without passing through done. After done the flag is set, and the
    // document is not told twice.
    if (!geschlossen_) FensterGeschlossen(dok_, static_cast<QWidget*>(this));
}

void TextEditorFenster::baueSeite(QWidget* seite) {
    auto* l = new QVBoxLayout(seite);
    auto* kopf = new QHBoxLayout;
    satzTitel_ = new QLabel;
    satzTitel_->setObjectName("satz");
    stimmenName_ = new QLabel;
    stimmenName_->setObjectName("stimme");
    kopf->addWidget(satzTitel_, 1);
    kopf->addWidget(stimmenName_, 1);
    l->addLayout(kopf);

    liste_ = new QListView;
    liste_->setObjectName("liste");
    // The view may take one line's height for all of them, so it need not fetch the text of a long
    // voice just to measure it.
    liste_->setUniformItemSizes(true);
    liste_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    liste_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    liste_->setSelectionMode(QAbstractItemView::SingleSelection);
    modell_ = new EintragModell(ed_, this);
    liste_->setModel(modell_);
    liste_->installEventFilter(this);
    // waehlend_ is set while the code itself moves the current line; without that test such a move
    // would count as a choice by the user and start zeileGewaehlt again.
    connect(liste_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& i) {
                if (!waehlend_ && i.isValid()) zeileGewaehlt(i.row());
            });
    // Activating the line that is already current gives no currentChanged, so this connection lets
    // the user load that line into the form again.
    connect(liste_, &QListView::activated, this, [this](const QModelIndex& i) {
        if (i.isValid()) zeileGewaehlt(i.row());
    });
    l->addWidget(liste_, 1);

    auto* zeit = new QHBoxLayout;
    zeit->addWidget(new QLabel("Zeit zum vorigen Eintrag"));
    zaehler_ = feld(eingabe_grenze::offset, "zaehler");
    nenner_ = feld(eingabe_grenze::offset, "nenner");
    zeit->addWidget(zaehler_);
    zeit->addWidget(new QLabel("/"));
    zeit->addWidget(nenner_);
    zeit->addSpacing(20);
    zeit->addWidget(new QLabel("Eintragtyp"));
    typ_ = new QComboBox;
    typ_->setObjectName("typ");
    for (int t = 0; t < EintragTypAnzahl; ++t)
        typ_->addItem(q(EintragTypName(t)));
    // Connected after the items are added: the first addItem changes the index from -1 to 0, and
    // zeigeTyp would then reach for groups and buttons that do not exist yet.
    connect(typ_, &QComboBox::currentIndexChanged, this, [this](int t) {
        zeigeTyp(t);
        aktualisiereKnoepfe();
    });
    zeit->addWidget(typ_);
    zeit->addStretch(1);
    l->addLayout(zeit);

    // The position in this list is the entry type, as zeigeTyp uses it for an index. A new type
    // needs its group at the matching place.
    gruppen_ = {baueNotenGruppe(),   baueSchluesselGruppe(), baueVorzeichenGruppe(),
                baueTaktGruppe(),    baueTaktstrichGruppe(), baueTempoGruppe(),
                baueLiedtextGruppe()};
    // One group at a time in a stack as tall as the tallest: the window keeps its size
    // whatever kind of entry is shown.
    stapel_ = new QStackedWidget;
    for (QGroupBox* g : gruppen_)
        stapel_->addWidget(g);
    l->addWidget(stapel_);

    auto* knoepfe = new QHBoxLayout;
    auto knopf = [&](const char* text, const char* name) {
        auto* k = new QPushButton(QtMnemonik(text));
        k->setObjectName(name);
        // In a dialog, push buttons become automatic defaults, and the one with the focus would
        // then take Enter away from the append button.
        k->setAutoDefault(false);
        knoepfe->addWidget(k);
        return k;
    };
    anhaengen_ = knopf("~Anhängen", "anhaengen");
    anhaengen_->setDefault(true); // Enter appends
    einfuegen_ = knopf("~Einfügen", "einfuegen");
    veraendern_ = knopf("~Verändern", "veraendern");
    loeschen_ = knopf("~Löschen", "loeschen");
    block_ = knopf("~Block / Zwischenablage", "block");
    hilfe_ = knopf("~Hilfe", "hilfe");
    l->addLayout(knoepfe);

    connect(anhaengen_, &QPushButton::clicked, this, [this] { fuehreAus(&TEXTEDITOR::Anhaengen); });
    connect(einfuegen_, &QPushButton::clicked, this, [this] { fuehreAus(&TEXTEDITOR::Einfuegen); });
    connect(veraendern_, &QPushButton::clicked, this,
            [this] { fuehreAus(&TEXTEDITOR::Veraendern); });
    connect(loeschen_, &QPushButton::clicked, this, [this] { fuehreAus(&TEXTEDITOR::Loeschen); });
    connect(hilfe_, &QPushButton::clicked, this,
            [this] { emit hilfeAngefordert(hilfepanel::Texteditor); });

    menue_ = new QMenu(this);
    SetzeId(menue_, 9100);
    struct Punkt {
        int id;
        const char* text;
        // The block commands have the same signature as the button actions, so both go through
        // fuehreAus. An id of 0 stands for a separator.
        bool (TEXTEDITOR::*aktion)();
    } punkte[] = {{9101, "An~fang", &TEXTEDITOR::BlockAnfang},
                  {9102, "En~de", &TEXTEDITOR::BlockEnde},
                  {0, nullptr, nullptr},
                  {9104, "A~usschneiden", &TEXTEDITOR::Ausschneiden},
                  {9103, "~Kopieren", &TEXTEDITOR::Kopieren},
                  {9105, "~Einfügen", &TEXTEDITOR::BlockEinfuegen},
                  {9106, "~Anhängen", &TEXTEDITOR::BlockAnhaengen}};
    for (const Punkt& p : punkte) {
        if (p.id == 0) {
            menue_->addSeparator();
            continue;
        }
        QAction* a = menue_->addAction(QtMnemonik(p.text));
        SetzeId(a, p.id);
        a->setData(p.id);
        // Copied out of the table because the table is gone when the menu entry is triggered; the
        // lambda keeps its own pointer.
        auto aktion = p.aktion;
        connect(a, &QAction::triggered, this, [this, aktion] { fuehreAus(aktion); });
    }
    // What the block commands can do depends on the marks and the clipboard, so their state is
    // asked anew each time the menu opens.
    connect(menue_, &QMenu::aboutToShow, this, &TextEditorFenster::AktualisiereBlockMenue);
    connect(block_, &QPushButton::clicked, this, [this] { menue_->exec(QCursor::pos()); });

    // These three fields exist once baueNotenGruppe has run, so the filter is installed after the
    // groups. It lets eventFilter pass typed characters to the editor before a field takes them.
    for (QLineEdit* f : {note_, dauer_, punkte_})
        f->installEventFilter(this);
}

QGroupBox* TextEditorFenster::baueNotenGruppe() {
    auto* g = new QGroupBox;
    g->setObjectName("gruppeNote");
    auto* l = new QHBoxLayout(g);
    note_ = feld(eingabe_grenze::noteName, "note");
    dauer_ = feld(eingabe_grenze::duration, "dauer");
    punkte_ = feld(eingabe_grenze::dots, "punkte");
    bogen_ = feld(eingabe_grenze::slur, "bogen");
    dynamik_ = feld(eingabe_grenze::dynamic, "dynamik");
    verzierung_ = feld(eingabe_grenze::ornament, "verzierung");
    const std::pair<const char*, QLineEdit*> felder[] = {{"Note", note_},    {"1/x", dauer_},
                                                         {".", punkte_},     {"Bin.", bogen_},
                                                         {"Dyn.", dynamik_}, {"Orn.", verzierung_}};
    for (const auto& [name, f] : felder) {
        l->addWidget(new QLabel(QString::fromUtf8(name)));
        l->addWidget(f);
    }
    l->addStretch(1);
    return g;
}

QGroupBox* TextEditorFenster::baueSchluesselGruppe() {
    auto* g = new QGroupBox;
    g->setObjectName("gruppeSchluessel");
    auto* l = new QGridLayout(g);
    l->addWidget(new QLabel(QString::fromUtf8("Schlüssel")), 0, 0);
    // The ids in the group are the clef types 0 to 6, so checkedId() can go into the form as it
    // is. The control ids 9000 to 9006 are separate from them.
    schluessel_ = new QButtonGroup(g);
    for (int t = 0; t < 7; ++t) {
        auto* b = new QToolButton;
        SetzeId(b, 9000 + t);
        b->setIcon(SchluesselBild(t));
        b->setIconSize(SchluesselBild(t).size());
        b->setCheckable(true);
        b->setToolTip(q(SchluesselName(static_cast<unsigned>(t))));
        schluessel_->addButton(b, t);
        l->addWidget(b, 0, 1 + t);
    }
    l->addWidget(new QLabel("Oktavverschiebung"), 1, 0);
    // Here the ids are positions 0 to 4 and not octave values; OktavWerte translates them in both
    // directions.
    oktave_ = new QButtonGroup(g);
    const char* texte[5] = {"16", "8", "0", "-8", "-16"};
    for (int i = 0; i < 5; ++i) {
        oktavKnoepfe_[i] = new QRadioButton(texte[i]);
        oktave_->addButton(oktavKnoepfe_[i], i);
        l->addWidget(oktavKnoepfe_[i], 1, 1 + i);
    }
    return g;
}

QGroupBox* TextEditorFenster::baueVorzeichenGruppe() {
    auto* g = new QGroupBox;
    g->setObjectName("gruppeVorzeichen");
    auto* l = new QHBoxLayout(g);
    // Fifteen texts for k from -7 to 7, so k = 0 stands at position 7 of the list.
    QStringList tonarten;
    for (int k = -7; k <= 7; ++k)
        tonarten << q(TonartText(k));
    tonart_ = new TextSpin(tonarten);
    tonart_->setObjectName("tonart");
    modus_ = new QComboBox;
    modus_->setObjectName("modus");
    modus_->addItems(namen(ModusName, 8));
    l->addWidget(new QLabel("Vorzeichen"));
    l->addWidget(tonart_);
    l->addWidget(new QLabel("Modus"));
    l->addWidget(modus_);
    l->addStretch(1);
    return g;
}

QGroupBox* TextEditorFenster::baueTaktGruppe() {
    auto* g = new QGroupBox;
    g->setObjectName("gruppeTakt");
    auto* l = new QHBoxLayout(g);
    taktZaehler_ = feld(eingabe_grenze::meter, "taktZaehler");
    taktNenner_ = new QComboBox;
    taktNenner_->setObjectName("taktNenner");
    taktNenner_->setEditable(true);
    // A denominator typed by hand is used but not added to the offered ones.
    taktNenner_->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& n : AngeboteneTaktnenner())
        taktNenner_->addItem(q(n));
    // The line edit exists only after setEditable(true), so the length limit has to come later.
    taktNenner_->lineEdit()->setMaxLength(eingabe_grenze::meter);
    l->addWidget(new QLabel("Takt"));
    l->addWidget(taktZaehler_);
    l->addWidget(new QLabel("/"));
    l->addWidget(taktNenner_);
    l->addStretch(1);
    return g;
}

QGroupBox* TextEditorFenster::baueTaktstrichGruppe() {
    auto* g = new QGroupBox;
    g->setObjectName("gruppeTaktstrich");
    auto* l = new QHBoxLayout(g);
    l->addWidget(new QLabel("Taktstrich / Wiederholung"));
    // The group ids 0 to 9 are the bar types, which formAusFeldern takes over unchanged.
    taktstrich_ = new QButtonGroup(g);
    for (int t = 0; t < 10; ++t) {
        auto* b = new QToolButton;
        SetzeId(b, 9007 + t);
        b->setIcon(TaktstrichBild(t));
        b->setIconSize(TaktstrichBild(t).size());
        b->setCheckable(true);
        b->setToolTip(q(TaktstrichName(static_cast<unsigned>(t))));
        taktstrich_->addButton(b, t);
        l->addWidget(b);
    }
    l->addStretch(1);
    return g;
}

QGroupBox* TextEditorFenster::baueTempoGruppe() {
    auto* g = new QGroupBox;
    g->setObjectName("gruppeTempo");
    auto* l = new QHBoxLayout(g);
    tempoEinheit_ = feld(eingabe_grenze::tempoUnit, "tempoEinheit");
    tempo_ = new QSpinBox;
    tempo_->setObjectName("tempo");
    // The spin box clamps what it is given: a form value of 0 is shown as 1, and 1 is what
    // formAusFeldern reads back.
    tempo_->setRange(1, 65535);
    l->addWidget(new QLabel("Geschwindigkeit"));
    l->addWidget(new QLabel("1 /"));
    l->addWidget(tempoEinheit_);
    l->addWidget(new QLabel("="));
    l->addWidget(tempo_);
    l->addStretch(1);
    return g;
}

QGroupBox* TextEditorFenster::baueLiedtextGruppe() {
    auto* g = new QGroupBox;
    g->setObjectName("gruppeLiedtext");
    auto* l = new QGridLayout(g);
    anker_ = new TextSpin(namen(LiedAnkerName, 3));
    anker_->setObjectName("anker");
    platz_ = new TextSpin(namen(LiedPlatzName, 3));
    platz_->setObjectName("platz");
    erstesWort_ = new QComboBox;
    erstesWort_->setObjectName("erstesWort");
    letztesWort_ = new QComboBox;
    letztesWort_->setObjectName("letztesWort");
    // The words are copied into both boxes once, when the window is built, so a position means the
    // same word in either box.
    for (const std::string& w : ed_.words) {
        erstesWort_->addItem(q(w));
        letztesWort_->addItem(q(w));
    }
    l->addWidget(new QLabel("Typ"), 0, 0);
    l->addWidget(anker_, 0, 1);
    l->addWidget(new QLabel("Position"), 0, 2);
    l->addWidget(platz_, 0, 3);
    l->addWidget(new QLabel("Erstes Wort"), 1, 0);
    l->addWidget(erstesWort_, 1, 1);
    l->addWidget(new QLabel("Letztes Wort"), 1, 2);
    l->addWidget(letztesWort_, 1, 3);
    ausrichtung_ = new QButtonGroup(g);
    const char* texte[3] = {"Links", "Zentriert", "Rechts (bezüglich der Noten)"};
    for (int i = 0; i < 3; ++i) {
        ausrichtungsKnoepfe_[i] = new QRadioButton(QString::fromUtf8(texte[i]));
        ausrichtung_->addButton(ausrichtungsKnoepfe_[i], i);
        l->addWidget(ausrichtungsKnoepfe_[i], 2, 1 + i);
    }
    connect(anker_, &QSpinBox::valueChanged, this, [this] { aktualisiereLiedFelder(); });
    connect(platz_, &QSpinBox::valueChanged, this, [this] { aktualisiereLiedFelder(); });
    // A new first word makes the last word the same, so a choice starts as a single word.
    // activated fires for the user's choices and not for setCurrentIndex, so the two boxes do not
    // set each other off.
    connect(erstesWort_, &QComboBox::activated, this,
            [this](int i) { letztesWort_->setCurrentIndex(i); });
    connect(letztesWort_, &QComboBox::activated, this, [this](int i) {
        // Keeps the range in order: with first word 5, choosing 3 as the last word moves the first
        // to 3 as well.
        if (i < erstesWort_->currentIndex()) erstesWort_->setCurrentIndex(i);
    });
    return g;
}

void TextEditorFenster::aktualisiereLiedFelder() {
    // Position 2 of the anchor list is the one that takes neither place, words nor alignment.
    bool frei = anker_->value() != 2;
    platz_->setEnabled(frei);
    erstesWort_->setEnabled(frei);
    letztesWort_->setEnabled(frei);
    for (QRadioButton* r : ausrichtungsKnoepfe_) {
        r->setEnabled(frei);
        // Alignment is offered for place 0; with the other places its buttons are hidden, though
        // they keep their check.
        r->setVisible(platz_->value() == 0);
    }
}

void TextEditorFenster::zeigeTyp(int typ) {
    // typ is an index into gruppen_ and must lie between 0 and EintragTypAnzahl - 1. The other
    // groups are disabled as well as hidden.
    for (int t = 0; t < EintragTypAnzahl; ++t)
        gruppen_[t]->setEnabled(t == typ);
    stapel_->setCurrentWidget(gruppen_[typ]);
    // They show the clef's octave shift; the form reads back what they show.
    for (QRadioButton* r : oktavKnoepfe_)
        r->setEnabled(false);
    // Enabling a group does not enable children that were disabled on their own, so the lyric
    // fields are set again according to anchor and place.
    if (typ == TypLiedtext) aktualisiereLiedFelder();
}

void TextEditorFenster::formAusFeldern() {
    EINGABE& f = ed_.form;
    f.offsetNumText = s(zaehler_->text());
    f.offsetDenText = s(nenner_->text());
    f.entryType = typ_->currentIndex();
    f.noteNameText = s(note_->text());
    f.durationText = s(dauer_->text());
    f.dotsText = s(punkte_->text());
    f.slurText = s(bogen_->text());
    f.dynamicText = s(dynamik_->text());
    f.ornamentText = s(verzierung_->text());
    // checkedId() is -1 while no button is checked; the form then keeps its previous value. The
    // octave, bar and alignment groups below are treated alike.
    if (schluessel_->checkedId() >= 0) f.clefType = schluessel_->checkedId();
    if (oktave_->checkedId() >= 0) f.clefOctave = OktavWerte[oktave_->checkedId()];
    f.keyChoice = tonart_->value();
    f.keyMode = modus_->currentIndex();
    f.meterNumText = s(taktZaehler_->text());
    f.meterDenText = s(taktNenner_->currentText());
    if (taktstrich_->checkedId() >= 0) f.barType = taktstrich_->checkedId();
    f.tempoUnitText = s(tempoEinheit_->text());
    f.tempoBpm = static_cast<unsigned>(tempo_->value());
    f.lyricAnchor = anker_->value();
    f.lyricPlace = platz_->value();
    // Without words the boxes are empty and their index is -1; the form gets 0 instead.
    f.firstWord = erstesWort_->currentIndex() < 0 ? 0 : erstesWort_->currentIndex();
    f.lastWord = letztesWort_->currentIndex() < 0 ? 0 : letztesWort_->currentIndex();
    if (ausrichtung_->checkedId() >= 0) f.lyricAlign = ausrichtung_->checkedId();
}

void TextEditorFenster::feldernAusForm() {
    const EINGABE& f = ed_.form;
    // Setting the type would otherwise run zeigeTyp and aktualisiereKnoepfe with the form half
    // shown. zeigeTyp is called by hand below, and callers refresh the buttons when the fields are
    // complete.
    const QSignalBlocker sperre(typ_);
    zaehler_->setText(q(f.offsetNumText));
    nenner_->setText(q(f.offsetDenText));
    typ_->setCurrentIndex(f.entryType);
    zeigeTyp(f.entryType);
    note_->setText(q(f.noteNameText));
    dauer_->setText(q(f.durationText));
    punkte_->setText(q(f.dotsText));
    bogen_->setText(q(f.slurText));
    dynamik_->setText(q(f.dynamicText));
    verzierung_->setText(q(f.ornamentText));
    // A type without a button gives null, and the button checked before stays checked.
    if (QAbstractButton* b = schluessel_->button(f.clefType)) b->setChecked(true);
    for (int i = 0; i < 5; ++i)
        if (OktavWerte[i] == f.clefOctave) oktavKnoepfe_[i]->setChecked(true);
    tonart_->setValue(f.keyChoice);
    modus_->setCurrentIndex(f.keyMode);
    taktZaehler_->setText(q(f.meterNumText));
    taktNenner_->setEditText(q(f.meterDenText));
    if (QAbstractButton* b = taktstrich_->button(f.barType)) b->setChecked(true);
    tempoEinheit_->setText(q(f.tempoUnitText));
    tempo_->setValue(static_cast<int>(f.tempoBpm));
    anker_->setValue(f.lyricAnchor);
    platz_->setValue(f.lyricPlace);
    int woerter = erstesWort_->count();
    // A word number beyond the list, or one from a text that had more words, falls back to the
    // first word. With an empty list Qt leaves the index at -1.
    erstesWort_->setCurrentIndex(f.firstWord < woerter ? f.firstWord : 0);
    letztesWort_->setCurrentIndex(f.lastWord < woerter ? f.lastWord : 0);
    if (f.lyricAlign >= 0 && f.lyricAlign < 3) ausrichtungsKnoepfe_[f.lyricAlign]->setChecked(true);
    aktualisiereLiedFelder();
}

void TextEditorFenster::aktualisiereKnoepfe() {
    // The chosen type goes into the form before the editor is asked what it allows, because a
    // change in the type box has not passed through formAusFeldern.
    ed_.form.entryType = typ_->currentIndex();
    einfuegen_->setEnabled(ed_.KannEinfuegen());
    veraendern_->setEnabled(ed_.KannVeraendern());
    loeschen_->setEnabled(ed_.KannLoeschen());
    anhaengen_->setEnabled(true);
}

// Entries are recognised by the id in their data. A separator has none, which reads as 0 and
// leaves it alone. Marking start and end share one condition, and so do copying and cutting.
void TextEditorFenster::AktualisiereBlockMenue() {
    for (QAction* a : menue_->actions()) {
        switch (a->data().toInt()) {
        case 9101:
        case 9102:
            a->setEnabled(ed_.KannBlockMarkieren());
            break;
        case 9103:
        case 9104:
            a->setEnabled(ed_.KannKopieren());
            break;
        case 9105:
            a->setEnabled(ed_.KannBlockEinfuegen());
            break;
        case 9106:
            a->setEnabled(ed_.KannBlockAnhaengen());
            break;
        default:
            break;
        }
    }
}

// The list, the form and the buttons as the editor's state says; the focus to the note.
void TextEditorFenster::zeigeZustand(bool nurAngehaengt) {
    satzTitel_->setText("Satz: " + q(ed_.SatzTitel()));
    stimmenName_->setText("Stimme: " + q(ed_.StimmenName()));
    // Refreshing the model and setting the current line both can raise currentChanged. Unguarded,
    // that would run zeileGewaehlt, which reads the old widget contents over the form the editor
    // has just prepared.
    waehlend_ = true;
    modell_->aktualisiere(nurAngehaengt);
    long pos = ed_.AusgewaehltePosition();
    // A negative position means that no line belongs to the selection, and the current line is
    // left as the model update made it.
    if (pos >= 0) liste_->setCurrentIndex(modell_->index(static_cast<int>(pos)));
    waehlend_ = false;
    feldernAusForm();
    aktualisiereKnoepfe();
    liste_->scrollTo(liste_->currentIndex());
    note_->setFocus();
}

void TextEditorFenster::zeileGewaehlt(int zeile) {
    // The widgets are read first so that the editor works from what is on the screen;
    // feldernAusForm below then shows the form as the choice left it.
    formAusFeldern();
    long pos = ed_.WaehleZeile(zeile);
    if (pos >= 0 && pos != zeile) {
        waehlend_ = true;
        liste_->setCurrentIndex(modell_->index(static_cast<int>(pos)));
        waehlend_ = false;
    }
    feldernAusForm();
    aktualisiereKnoepfe();
    liste_->scrollTo(liste_->currentIndex());
}

void TextEditorFenster::fuehreAus(bool (TEXTEDITOR::*aktion)()) {
    formAusFeldern();
    // Counted before the action, for comparison afterwards. A change that leaves 20 lines at 20
    // just redraws them; if it makes 21, lines may have moved and the list is rebuilt.
    long zeilen = ed_.ListenZeilenAnzahl();
    if ((ed_.*aktion)()) {
        // Append and Change keep every line where it was.
        bool ohneVerschiebung =
            aktion == &TEXTEDITOR::Anhaengen ||
            (aktion == &TEXTEDITOR::Veraendern && ed_.ListenZeilenAnzahl() == zeilen);
        zeigeZustand(ohneVerschiebung);
    } else {
        // A refused action leaves the widgets as they are, so the input can be corrected instead
        // of typed again.
        aktualisiereKnoepfe();
        note_->setFocus();
    }
}

bool TextEditorFenster::eventFilter(QObject* o, QEvent* e) {
    if (o == liste_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (liste_->currentIndex().isValid()) zeileGewaehlt(liste_->currentIndex().row());
            return true; // Enter on a line selects it and does not append
        }
        return false;
    }
    TippFeld feld;
    if (o == note_)
        feld = TippFeld::Note;
    else if (o == dauer_)
        feld = TippFeld::Dauer;
    else if (o == punkte_)
        feld = TippFeld::Punkte;
    else
        return QDialog::eventFilter(o, e);
    // Releasing a key, even one that typed a character, is reported to the editor and then passed
    // on to the field.
    if (e->type() == QEvent::KeyRelease) {
        ed_.SonderTaste(feld);
        return false;
    }
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    QString t = k->text();
    bool zeichen = t.size() == 1 && t[0].isPrint() &&
                   !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!zeichen) {
        // Return and Enter are not reported but go on, and so reach the dialog's default button.
        if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) ed_.SonderTaste(feld);
        return false;
    }
    // Tippe decides from the form, so the three texts have to be current, the character being
    // typed not yet among them.
    ed_.form.noteNameText = s(note_->text());
    ed_.form.durationText = s(dauer_->text());
    ed_.form.dotsText = s(punkte_->text());
    // Characters outside ASCII reach the editor as 0, so a multi-byte letter is not cut down to a
    // wrong one.
    char c = t[0].unicode() < 128 ? static_cast<char>(t[0].unicode()) : 0;
    TippZiel z = ed_.Tippe(feld, c);
    // A refused character is swallowed here and does not appear in the field.
    if (!z.annehmen) return true;
    if (z.leeren) {
        dauer_->clear();
        punkte_->clear();
    }
    // The editor may direct the character to another of the three fields than the one with the
    // focus; the focus then moves along with it.
    QLineEdit* ziel = z.feld == TippFeld::Note    ? note_
                      : z.feld == TippFeld::Dauer ? dauer_
                                                  : punkte_;
    ziel->setFocus();
    // insert replaces a selection and keeps to the field's maximum length, as typing would.
    // Returning true afterwards stops the field from adding the character a second time.
    ziel->insert(t);
    return true;
}

void TextEditorFenster::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        e->accept(); // Escape does not close the editor
        return;
    }
    QDialog::keyPressEvent(e);
}

void TextEditorFenster::done(int ergebnis) {
    // The flag makes the closing work run once, even if done is called again while the window is
    // going away.
    if (!geschlossen_) {
        geschlossen_ = true;
        if (dok_) {
            // The movement stays marked open while the document's other editor still shows it.
            if (ed_.movement >= 0 && !EditorAufSatz(dok_, ed_.movement, this))
                dok_->SetzeSatzOffen(ed_.movement, false);
            // Stored while the list and the editor's selection still exist. OeffneTextEditor reads
            // this back when the same movement is opened again.
            FensterVon(dok_).textStand = {ed_.movement, ed_.voice, ed_.current,
                                          liste_->verticalScrollBar()->value(), -1};
            FensterGeschlossen(dok_, static_cast<QWidget*>(this));
        }
        // Saved before QDialog::done hides the window.
        SichereFensterlage(this, ui_, ini::PosTextEdit);
    }
    QDialog::done(ergebnis);
}

TextEditorFenster* OeffneTextEditor(KVD* dok, int satz, int stimme, Oberflaeche* ui,
                                    QWidget* owner) {
    const EditorStand stand = dok ? FensterVon(dok).textStand : EditorStand{};
    // If movement 2, voice 3 was closed last, a call with (2, -1) opens voice 3 at its old place,
    // (2, 1) opens voice 1 without restoring, and (4, -1) opens voice 0 of movement 4.
    const bool wieder = stand.satz == satz && (stimme < 0 || stimme == stand.stimme);
    if (stimme < 0) stimme = wieder ? stand.stimme : 0;
    // Tested before the movement is marked open, so a missing document or voice leaves no mark
    // behind that no window would remove.
    if (!dok || !dok->HoleStimme(satz, stimme)) return nullptr;
    dok->SetzeSatzOffen(satz, true);
    auto* f = new TextEditorFenster(dok, satz, stimme, ui, owner);
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
    // Comes after show, because a scroll bar clamps a value to its range, and the list gets its
    // range when it is laid out.
    if (wieder) f->StelleWieder(stand.position, stand.rollen);
    return f;
}

} // namespace klav
