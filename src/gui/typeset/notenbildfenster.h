// The window "Notenbild": the typeset pages of a document, set anew in the background a
// short moment after each of its changes. It shows the newest page that was set and a
// small "wird gesetzt" mark while a run goes on; a run that fails keeps the last good
// pages and names the first error in the status line. One per document, registered with
// its editors; it closes with the document.
#pragma once

#include "score/beobachter.h"
#include "typeset/notenbildsatz.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace Poppler {
class Document;
}

namespace klav {

class GuiPostfach;
class KVD;
class Oberflaeche;

// How long the stages of the run shown took, in milliseconds: the snapshot, the TeX file,
// the chain, reading the PDF, loading and drawing the page; and the whole way from the
// last change of the document to the page on the screen (the pause included).
struct NotenbildZeiten {
    double auftrag = 0, erzeugen = 0, kette = 0, lesen = 0, zeichnen = 0, gesamt = 0;
    double schritte[5] = {}; // of the chain, as NotenbildErgebnis::schrittMs
};

class NotenbildFenster : public QWidget, public DokumentBeobachter {
    Q_OBJECT
  public:
    // The pause after the last change before a run starts.
    static constexpr int Wartezeit = 100;
    // The zoom choices after "Seitenbreite" and "Ganze Seite", in percent.
    static constexpr int Prozente[] = {50, 75, 100, 125, 150, 200, 300, 400};

    NotenbildFenster(KVD* dok, Oberflaeche* ui, QWidget* eltern = nullptr);
    ~NotenbildFenster() override;

    // Starts a run of the document as it is now (what the pause after a change ends in).
    void SetzeJetzt();

    // For the tests and the benchmark: the page as shown, the status line, the mark.
    QImage Bild() const { return bild_; }
    QString Status() const;
    bool Setzt() const;
    int Seite() const { return seite_; }
    int Seiten() const;
    // The number of the run whose pages are shown (0: none yet), and of the newest started.
    uint64_t GezeigterLauf() const { return gezeigt_; }
    uint64_t GestarteterLauf() const { return gestartet_; }
    const NotenbildZeiten& Zeiten() const { return zeiten_; }
    // 0 page width, 1 whole page, 2.. the percentages in order.
    void SetzeZoom(int wahl);
    void ZeigeSeite(int seite);
    // The entry being edited: framed on the page, which turns to it while "Der Bearbeitung
    // folgen" is checked (none: satz -1).
    void MarkiereEintrag(const NotenbildStelle& stelle);
    NotenbildStelle Markiert() const { return markiert_; }
    // Where the page shows an entry, in pixels of Bild(); an empty rectangle when it does
    // not show it.
    QRect Rahmen(const NotenbildStelle& stelle) const;
    // A click at a point of Bild(): the entry it means is told.
    void Klicke(const QPoint& punkt);

    // The document's notices: each one starts the pause anew.
    void SatzEingefuegt(uint8_t) override { geaendert(); }
    void SatzEntfernt(uint8_t) override { geaendert(); }
    void StimmeEingefuegt(uint8_t, uint8_t) override { geaendert(); }
    void StimmeEntfernt(uint8_t, uint8_t) override { geaendert(); }
    void NotenGeaendert(uint8_t, uint8_t) override { geaendert(); }
    void NameGeaendert(uint8_t, int) override { geaendert(); }
    void EinstellungGeaendert(int, int) override { geaendert(); }
    void TitelGeaendert(const std::string&) override { geaendert(); }
    void DokumentGeschlossen() override;

  signals:
    // A run ended and what it brought is shown (a new page, or its error).
    void LaufGezeigt(quint64 nummer);
    // A click on the page meant this entry.
    void EintragGewaehlt(int satz, int stimme, long eintrag);

  protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void geaendert();
    void fertig(uint64_t nummer, const NotenbildErgebnis& e);
    void zeichne();
    void zeigeBild();
    // Where the page shows an entry; all marks' places at once for the clicks.
    std::optional<NotenbildPunkt> punkt(const NotenbildStelle& stelle) const;
    void allePunkte();
    void zeigeZustand();

    KVD* dok_;
    Oberflaeche* ui_;
    GuiPostfach* postfach_;
    QTimer pause_;
    std::unique_ptr<Poppler::Document> pdf_;
    QImage bild_; // the page with the frame
    QImage roh_;  // the page as Poppler drew it
    double dpi_ = 72;
    QSizeF seitenPunkte_;
    std::vector<NotenbildStelle> marken_;
    std::vector<NotenbildPunkt> punkte_;
    bool punkteDa_ = false;
    NotenbildStelle markiert_;
    int seite_ = 0;
    int zoom_ = 0;
    uint64_t gestartet_ = 0; // the newest run handed to the setter
    uint64_t gezeigt_ = 0;
    QString fehler_;
    NotenbildZeiten zeiten_;
    std::chrono::steady_clock::time_point aenderung_ = std::chrono::steady_clock::now();
    double auftragMs_ = 0; // of the newest run started
    QScrollArea* flaeche_;
    QLabel* seitenbild_;
    QLabel* seitenzahl_;
    QLabel* marke_;
    QLabel* statuszeile_;
    QPushButton* zurueck_;
    QPushButton* vor_;
    QComboBox* groesse_;
    QCheckBox* folgen_;
    bool geschlossen_ = false;
    // Last: its thread ends before the rest of the window goes.
    std::unique_ptr<NotenbildSetzer> setzer_;
};

// The document's page view, opened (where it stood when it last closed) or raised.
NotenbildFenster* ZeigeNotenbild(KVD* dok, Oberflaeche* ui);

} // namespace klav
