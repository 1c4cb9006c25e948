// The workspace list: the piece title as its editable title line, and every
// movement followed by its voices, kept in step with the document.
#pragma once

#include "score/beobachter.h"
#include "workspace/containerbefehle.h"

#include <QListWidget>
#include <QWidget>

#include <vector>

class QLineEdit;

namespace klav {

class KVD;
class Oberflaeche;

// The list view itself: drops of one local file onto its empty area.
class ListenAnsicht : public QListWidget {
    Q_OBJECT
  public:
    using QListWidget::QListWidget;

    // Ends an in-place rename with the text typed so far.
    void BeendeUmbenennen();
    bool benennt() const { return state() == EditingState; }

  signals:
    void DateiFallengelassen(const QString& pfad);
    // Enter on a record.
    void EingabeAuf(QListWidgetItem* item);

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

  private:
    bool annehmbar(const QMimeData* daten, const QPoint& pos, QString* pfad) const;
};

class Arbeitsliste : public QWidget, public DokumentBeobachter, public ContainerFenster {
    Q_OBJECT
  public:
    static constexpr int TypRolle = Qt::UserRole + 1;         // 0 movement, 1 voice
    static constexpr int QuelleRolle = Qt::UserRole + 2;      // source emphasis
    static constexpr int InBenutzungRolle = Qt::UserRole + 3; // in-use emphasis
    static constexpr int GrosseIcons = 32;
    static constexpr int KleineIcons = 16;

    Arbeitsliste(Oberflaeche* ui, QWidget* parent = nullptr);

    // Shows a document and follows its changes: all records rebuilt from it. Null: the
    // document is going.
    void SetzeDokument(KVD* dok);
    ListenAnsicht* liste() const { return liste_; }
    QLineEdit* titel() const { return titel_; }
    bool kleineIcons() const { return klein_; }
    // The row of movement s (v < 0) or of its voice v, or -1.
    int Zeile(int s, int v) const;

    // Source emphasis while a pop-up menu is open.
    void LoescheQuellhervorhebung();
    // In-use emphasis of the record of movement s (v < 0) or of its voice v while its
    // settings are open.
    void SetzeInBenutzung(int s, int v, bool an);

    // ArbeitsListe / ContainerFenster
    int Anzahl() const override;
    Eintrag Hole(int i) const override;
    int Kontext() const override { return kontext_; }
    void SetzeKontext(int s, int v) override;
    void ZeigeKleineIcons(bool klein) override;

    // DokumentBeobachter
    void SatzEingefuegt(uint8_t s) override;
    void SatzEntfernt(uint8_t s) override;
    void StimmeEingefuegt(uint8_t s, uint8_t v) override;
    void StimmeEntfernt(uint8_t s, uint8_t v) override;
    void NameGeaendert(uint8_t s, int v) override;
    void SatzOffen(uint8_t s, bool offen) override;
    void TitelGeaendert(const std::string& titel) override;
    void DokumentGeschlossen() override;

    // Takes over a title being edited before a command uses the document.
    void UebernimmTitel() { titelBearbeitet(); }
    // A rename still open in the list ends before a command opens another window.
    void BeendeUmbenennen() { liste_->BeendeUmbenennen(); }
    // Direct editing has ended with a new text for a row (-1: the title line).
    void BenenneZeile(int zeile, const QString& text);

  signals:
    void Befehl(int id);
    // A pop-up menu is wanted at a screen position: 1000 or 1001.
    void PopupGewuenscht(int menuId, const QPoint& global);
    void DateiFallengelassen(const QString& pfad);

  private:
    QListWidgetItem* neuerEintrag(int typ, const QString& name);
    void entferneZeile(int zeile);
    void zeigeKontextMenu(const QPoint& pos);
    void titelBearbeitet();
    void eingabe(QListWidgetItem* item);

    // Movement and voice of every row, rebuilt after a structural change.
    const std::vector<Eintrag>& index() const;

    Oberflaeche* ui_;
    KVD* dok_ = nullptr;
    mutable std::vector<Eintrag> index_;
    mutable bool indexGueltig_ = false;
    QLineEdit* titel_;
    ListenAnsicht* liste_;
    QIcon satzZu_, satzOffen_, stimme_;
    int kontext_ = -1;
    bool klein_ = false;
};

} // namespace klav
