/*
 * Shows a document as a title line above a list of rows and turns user actions into renames,
 * commands and pop-up requests. SetzeDokument registers the widget with the document and fills the
 * list; later notices insert, remove or rename single rows. A row stores only its type, so index()
 * works out movement and voice numbers from the row order and keeps them until rows come or go.
 * Edits travel the other way: the delegate or the title line calls BenenneZeile, which renames
 * through the document, and NameGeaendert then reads the row text back from it.
 */
#include "workspace/arbeitsliste.h"

#include "common/befehlsids.h"
#include "common/qttext.h"
#include "common/ressourcen.h"
#include "common/steuerid.h"
#include "score/kvd.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QUrl>
#include <QVBoxLayout>

namespace klav {

namespace {

constexpr int TypSatz = 0;
constexpr int TypStimme = 1;

// Editing commits through the list (the document decides), and the source
// emphasis is drawn as a dotted frame.
class NamensDelegat : public QStyledItemDelegate {
  public:
    // The Arbeitsliste becomes the QObject parent and deletes the delegate, because a view does
    // not take ownership of the delegate set on it.
    NamensDelegat(Arbeitsliste* liste) : QStyledItemDelegate(liste), liste_(liste) {}

    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        // The model is left untouched: the row keeps its old text until NameGeaendert sets the one
        // the document holds, so a refused name needs no undoing here.
        if (auto* feld = qobject_cast<QLineEdit*>(editor))
            liste_->BenenneZeile(index.row(), feld->text());
    }

    void paint(QPainter* p, const QStyleOptionViewItem& opt,
               const QModelIndex& index) const override {
        // The base class draws first; in the other order its background and text would cover the
        // marks.
        QStyledItemDelegate::paint(p, opt, index);
        if (index.data(Arbeitsliste::InBenutzungRolle).toBool())
            p->fillRect(opt.rect, QBrush(opt.palette.color(QPalette::Text), Qt::DiagCrossPattern));
        if (!index.data(Arbeitsliste::QuelleRolle).toBool()) return;
        p->save();
        QPen stift(opt.palette.color(QPalette::Text));
        stift.setStyle(Qt::DotLine);
        p->setPen(stift);
        // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and
        // height, so without the -1 the frame would spill into the neighbouring row.
        p->drawRect(opt.rect.adjusted(0, 0, -1, -1));
        p->restore();
    }

  private:
    Arbeitsliste* liste_;
};

} // namespace

// Shared by dragMoveEvent and dropEvent so that both judge a position alike. pfad may be null and
// is written only on success.
bool ListenAnsicht::annehmbar(const QMimeData* daten, const QPoint& pos, QString* pfad) const {
    if (!daten || !daten->hasUrls()) return false;
    const QList<QUrl> urls = daten->urls();
    // The size test comes first, so front() is not called here on an empty list. With two URLs
    // lokal is false whatever they point to.
    bool lokal = urls.size() == 1 && urls.front().isLocalFile();
    if (!DropErlaubt(static_cast<int>(urls.size()), lokal, itemAt(pos) != nullptr)) return false;
    if (pfad) *pfad = urls.front().toLocalFile();
    return true;
}

void ListenAnsicht::keyPressEvent(QKeyEvent* e) {
    bool eingabe = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // While a row is being renamed Enter goes to the base class. Otherwise it is consumed here, so
    // QListWidget does not react to it as well.
    if (eingabe && state() != EditingState && currentItem()) {
        emit EingabeAuf(currentItem());
        return;
    }
    QListWidget::keyPressEvent(e);
}

void ListenAnsicht::dragEnterEvent(QDragEnterEvent* e) {
    // Deliberately looser than annehmbar: Qt sends move events only after the enter event was
    // accepted, and the pointer may enter over a row and reach the empty area later.
    if (e->mimeData() && e->mimeData()->hasUrls())
        e->acceptProposedAction();
    else
        e->ignore();
}

void ListenAnsicht::dragMoveEvent(QDragMoveEvent* e) {
    if (annehmbar(e->mimeData(), e->position().toPoint(), nullptr)) {
        e->setDropAction(Qt::MoveAction);
        e->accept();
    } else {
        e->ignore();
    }
}

void ListenAnsicht::dropEvent(QDropEvent* e) {
    QString pfad;
    // Checked again at the final position, this time also fetching the path to pass on.
    if (!annehmbar(e->mimeData(), e->position().toPoint(), &pfad)) {
        e->ignore();
        return;
    }
    e->setDropAction(Qt::MoveAction);
    e->accept();
    emit DateiFallengelassen(pfad);
}

void ListenAnsicht::BeendeUmbenennen() {
    if (!benennt()) return;
    if (QWidget* feld = indexWidget(currentIndex())) {
        // Committing runs the delegate's setModelData and so BenenneZeile. It must precede
        // closeEditor, which gives up the editor and its text.
        commitData(feld);
        closeEditor(feld, QAbstractItemDelegate::NoHint);
    }
}

Arbeitsliste::Arbeitsliste(Oberflaeche* ui, QWidget* parent) : QWidget(parent), ui_(ui) {
    LadeRessourcen();
    satzZu_ = QIcon(QStringLiteral(":/klavaro/icons/407.png"));
    satzOffen_ = QIcon(QStringLiteral(":/klavaro/icons/408.png"));
    stimme_ = QIcon(QStringLiteral(":/klavaro/icons/409.png"));
    SetzeId(this, 101);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    titel_ = new QLineEdit(this);
    titel_->setObjectName(QStringLiteral("Titel"));
    titel_->setFrame(false);
    titel_->setAlignment(Qt::AlignCenter);
    QFont f = titel_->font();
    f.setBold(true);
    titel_->setFont(f);
    auto* trenner = new QFrame(this);
    trenner->setFrameShape(QFrame::HLine);
    trenner->setFrameShadow(QFrame::Sunken);
    liste_ = new ListenAnsicht(this);
    liste_->setObjectName(QStringLiteral("Liste"));
    liste_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    liste_->setViewMode(QListView::ListMode);
    liste_->setFlow(QListView::TopToBottom);
    // With top-to-bottom flow, wrapping starts a new column when the height is used up; Adjust
    // lays the rows out again on resize.
    liste_->setWrapping(true);
    liste_->setResizeMode(QListView::Adjust);
    liste_->setUniformItemSizes(false);
    liste_->setSpacing(2);
    // F2 is a command of the routing table; a click on the selected record renames.
    liste_->setEditTriggers(QAbstractItemView::SelectedClicked);
    liste_->setItemDelegate(new NamensDelegat(this));
    liste_->setContextMenuPolicy(Qt::CustomContextMenu);
    liste_->setAcceptDrops(true);
    liste_->viewport()->setAcceptDrops(true);
    liste_->setDragDropMode(QAbstractItemView::DropOnly);
    liste_->setIconSize(QSize(GrosseIcons, GrosseIcons));
    layout->addWidget(titel_);
    layout->addWidget(trenner);
    layout->addWidget(liste_);

    // editingFinished also comes when the field merely loses focus, which is why titelBearbeitet
    // compares the text before renaming.
    connect(titel_, &QLineEdit::editingFinished, this, &Arbeitsliste::titelBearbeitet);
    // Not itemActivated: some desktops activate on any single click, even the right one.
    connect(liste_, &QListWidget::itemDoubleClicked, this, &Arbeitsliste::eingabe);
    connect(liste_, &ListenAnsicht::EingabeAuf, this, &Arbeitsliste::eingabe);
    connect(liste_, &QWidget::customContextMenuRequested, this, &Arbeitsliste::zeigeKontextMenu);
    connect(liste_, &ListenAnsicht::DateiFallengelassen, this, &Arbeitsliste::DateiFallengelassen);
}

// The item belongs to no list yet; the caller must insert it, which hands it to the list.
// Movements start with the closed icon until SatzOffen changes it.
QListWidgetItem* Arbeitsliste::neuerEintrag(int typ, const QString& name) {
    auto* item = new QListWidgetItem(typ == TypSatz ? satzZu_ : stimme_, name);
    item->setData(TypRolle, typ);
    // List widget items are not editable by default, so without this flag a rename could not
    // start.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    return item;
}

void Arbeitsliste::SetzeDokument(KVD* dok) {
    // Without a document the list is empty and ignores the notices of a document
    // being built or destroyed; the new one is shown whole.
    if (dok_) dok_->MeldeAb(this);
    dok_ = dok;
    liste_->clear();
    // The context row and the cached index describe the rows just cleared and must not outlive
    // them.
    kontext_ = -1;
    indexGueltig_ = false;
    if (!dok) return titel_->clear();
    dok->MeldeAn(this);
    for (int s = 0; s < dok->HoleSatzAnzahl(); ++s) {
        liste_->addItem(neuerEintrag(TypSatz, QtString(dok->HoleSatz(s)->title())));
        for (int v = 0; v < dok->HoleStimmenAnzahl(s); ++v)
            liste_->addItem(neuerEintrag(TypStimme, QtString(dok->HoleStimme(s, v)->name())));
    }
    TitelGeaendert(dok->piece.title());
}

// Rebuilds the cache by one walk over the rows. The rows movement, voice, voice, movement, voice
// become (0), (0,0), (0,1), (1), (1,0). Code that inserts or removes rows must clear
// indexGueltig_, or later lookups hit the wrong row.
const std::vector<ArbeitsListe::Eintrag>& Arbeitsliste::index() const {
    if (indexGueltig_) return index_;
    index_.clear();
    index_.reserve(static_cast<std::size_t>(liste_->count()));
    int satz = -1, satzZeile = -1;
    for (int i = 0; i < liste_->count(); ++i) {
        Eintrag e{};
        if (liste_->item(i)->data(TypRolle).toInt() == TypSatz) {
            ++satz;
            satzZeile = i;
        } else {
            e.istStimme = true;
            // Counted from the movement's row: with the movement in row 3, row 5 is voice 1.
            e.stimme = static_cast<uint8_t>(i - satzZeile - 1);
        }
        e.satz = static_cast<uint8_t>(satz < 0 ? 0 : satz);
        index_.push_back(e);
    }
    indexGueltig_ = true;
    return index_;
}

// Searches the rows, not the document, so during a notice it answers for the state before the
// change. For the rows movement, voice, voice, movement, voice, Zeile(1, 0) gives 4.
int Arbeitsliste::Zeile(int s, int v) const {
    const auto& idx = index();
    int satz = -1;
    for (int i = 0; i < static_cast<int>(idx.size()); ++i) {
        if (!idx[i].istStimme) {
            ++satz;
            // Past the wanted movement none of its voices can follow.
            if (satz > s) break;
            if (satz == s && v < 0) return i;
        } else if (satz == s && idx[i].stimme == v) {
            return i;
        }
    }
    return -1;
}

int Arbeitsliste::Anzahl() const {
    return liste_->count();
}

ArbeitsListe::Eintrag Arbeitsliste::Hole(int i) const {
    const auto& idx = index();
    if (i < 0 || i >= static_cast<int>(idx.size())) return Eintrag{};
    Eintrag e = idx[i];
    // Selection changes without touching the index, so it is read live into the copy instead of
    // being cached.
    e.ausgewaehlt = liste_->item(i)->isSelected();
    return e;
}

void Arbeitsliste::SetzeKontext(int s, int v) {
    int zeile = Zeile(s, v);
    // An unknown record resets the context to -1 but leaves the selection as it is.
    kontext_ = zeile;
    if (zeile < 0) return;
    liste_->setCurrentRow(zeile, QItemSelectionModel::ClearAndSelect);
    liste_->scrollToItem(liste_->item(zeile));
}

void Arbeitsliste::ZeigeKleineIcons(bool klein) {
    klein_ = klein;
    int g = klein ? KleineIcons : GrosseIcons;
    liste_->setIconSize(QSize(g, g));
}

void Arbeitsliste::SatzEingefuegt(uint8_t s) {
    if (!dok_) return;
    int zeile = Zeile(s, -1);
    // No movement has this number yet, so the new one goes to the end, after the last voice.
    // Otherwise it takes the row of the movement it pushes down.
    if (zeile < 0) zeile = liste_->count();
    liste_->insertItem(zeile, neuerEintrag(TypSatz, QString()));
    indexGueltig_ = false;
    // The context keeps pointing at the same record: 3 becomes 4 when a row is inserted at 3. A
    // context of -1 stays, since zeile is not negative.
    if (kontext_ >= zeile) ++kontext_;
    liste_->setCurrentRow(zeile, QItemSelectionModel::ClearAndSelect);
}

void Arbeitsliste::StimmeEingefuegt(uint8_t s, uint8_t v) {
    if (!dok_) return;
    int satzZeile = Zeile(s, -1);
    if (satzZeile < 0) return;
    int zeile = satzZeile + 1 + v;
    // Keeps the row within the list when v lies beyond the voices shown.
    if (zeile > liste_->count()) zeile = liste_->count();
    liste_->insertItem(zeile, neuerEintrag(TypStimme, QString()));
    indexGueltig_ = false;
    if (kontext_ >= zeile) ++kontext_;
    liste_->setCurrentRow(zeile, QItemSelectionModel::ClearAndSelect);
}

void Arbeitsliste::entferneZeile(int zeile) {
    if (!dok_ || zeile < 0 || zeile >= liste_->count()) return;
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete liste_->takeItem(zeile);
    indexGueltig_ = false;
    // Removing row 2 turns context 4 into 3; removing the context row itself leaves no context.
    if (kontext_ == zeile)
        kontext_ = -1;
    else if (kontext_ > zeile)
        --kontext_;
}

void Arbeitsliste::SatzEntfernt(uint8_t s) {
    // Its voices went first, each with its own notice.
    if (!dok_) return;
    entferneZeile(Zeile(s, -1));
}

void Arbeitsliste::StimmeEntfernt(uint8_t s, uint8_t v) {
    if (!dok_) return;
    entferneZeile(Zeile(s, v));
}

void Arbeitsliste::NameGeaendert(uint8_t s, int v) {
    if (!dok_) return;
    int zeile = Zeile(s, v);
    if (zeile < 0) return;
    std::string name;
    if (v < 0) {
        if (const SATZ* satz = dok_->HoleSatz(s)) name = satz->title();
    } else if (const STIMME* st = dok_->HoleStimme(s, v)) {
        name = st->name();
    }
    liste_->item(zeile)->setText(QtString(name));
}

void Arbeitsliste::SatzOffen(uint8_t s, bool offen) {
    int zeile = Zeile(s, -1);
    if (zeile >= 0) liste_->item(zeile)->setIcon(offen ? satzOffen_ : satzZu_);
}

void Arbeitsliste::DokumentGeschlossen() {
    SetzeDokument(nullptr);
}

void Arbeitsliste::TitelGeaendert(const std::string& titel) {
    if (!dok_) return;
    titel_->setText(QtString(titel));
}

void Arbeitsliste::BenenneZeile(int zeile, const QString& text) {
    if (!dok_) return;
    std::string neu = StdString(text);
    if (!NameZulaessig(ui_, neu)) {
        // The title field still shows the refused text and has to be set back; a list row never
        // took it over.
        if (zeile < 0) titel_->setText(QtString(dok_->piece.title()));
        return;
    }
    if (zeile < 0) {
        // An unchanged title causes no rename.
        if (neu != dok_->piece.title()) BenenneUm(*dok_, nullptr, neu);
        return;
    }
    if (zeile >= liste_->count()) return;
    Eintrag e = Hole(zeile);
    BenenneUm(*dok_, &e, neu);
}

void Arbeitsliste::titelBearbeitet() {
    if (dok_ && titel_->text() != QtString(dok_->piece.title())) BenenneZeile(-1, titel_->text());
}

void Arbeitsliste::zeigeKontextMenu(const QPoint& pos) {
    QListWidgetItem* item = liste_->itemAt(pos);
    // Set before the signal, so a receiver asking Kontext() gets the clicked row, or -1 for the
    // empty area.
    kontext_ = item ? liste_->row(item) : -1;
    if (item) {
        // The whole selection when the record is part of it, else the record alone.
        if (item->isSelected()) {
            for (QListWidgetItem* s : liste_->selectedItems())
                s->setData(QuelleRolle, true);
        } else {
            item->setData(QuelleRolle, true);
        }
    }
    // The position is in viewport coordinates, so it is mapped from the viewport and not from the
    // list. The marks set above stay until LoescheQuellhervorhebung.
    emit PopupGewuenscht(item ? cmd::PopupEintrag : cmd::PopupStueck,
                         liste_->viewport()->mapToGlobal(pos));
}

void Arbeitsliste::eingabe(QListWidgetItem* item) {
    // The command carries no row, so the context has to be in place before it is emitted.
    kontext_ = liste_->row(item);
    emit Befehl(cmd::GraphikEditor);
}

void Arbeitsliste::SetzeInBenutzung(int s, int v, bool an) {
    const int zeile = Zeile(s, v);
    if (zeile >= 0)
        liste_->item(zeile)->setData(InBenutzungRolle, an ? QVariant(true) : QVariant());
}

void Arbeitsliste::LoescheQuellhervorhebung() {
    // Goes over all rows, since the selection may have changed since the marks were set.
    for (int i = 0; i < liste_->count(); ++i)
        liste_->item(i)->setData(QuelleRolle, QVariant());
}

} // namespace klav
