// Dialog 340 "Bearbeitung läuft": the progress dialog of a Bearbeiten run. The worker
// runs on its own std::thread; whatever it asks of the dialog is carried to the GUI
// thread and waits there.
#pragma once

#include "common/bearbeit.h"
#include "common/meldungsbox.h"

#include <QDialog>

#include <thread>

class QLabel;
class QLayout;
class QPushButton;
class QVBoxLayout;

namespace klav {

// Control ids of dialog 340.
namespace bearbeitdlg {
constexpr int Titel = 341;
constexpr int Komponist = 342;
constexpr int Satz = 343;
constexpr int Fortschritt = 65534;
constexpr int Abbruch = 2;
} // namespace bearbeitdlg

class BearbeitDialog : public QDialog, public BearbeitenDialog {
    Q_OBJECT
  public:
    BearbeitDialog(QWidget* owner, Bearbeiten& lauf);
    // Waits for the worker thread, which has ended the dialog before it returns.
    ~BearbeitDialog() override;

    // Starts the worker thread; called once, after the dialog was created.
    void StarteWorker();

    // Worker side; each call runs on the GUI thread before it returns.
    void SetzeTexte(const std::string& titel, const std::string& komponist,
                    const std::string& satz) override;
    void Fortschritt(int prozent) override;
    void Befehl(int id) override;
    Oberflaeche* Meldungen() override { return &meldungen_; }

    // reject() (Escape) and closing the window act as "~Abbruch".
    void reject() override;

  protected:
    // A progress dialog of another form: only the "~Abbruch" button; the form puts its
    // fields above it with FuegeEin.
    BearbeitDialog(QWidget* owner, Bearbeiten& lauf, const QString& titel);
    void FuegeEin(QLayout* teil);
    void FuegeEin(QWidget* teil);
    void closeEvent(QCloseEvent* e) override;

  private:
    class DialogMeldungen : public Oberflaeche {
      public:
        explicit DialogMeldungen(BearbeitDialog& d) : dialog_(d) {}
        Antwort Nachricht(int textId, const std::string& text, Symbol symbol,
                          Knoepfe knoepfe) override;

      private:
        BearbeitDialog& dialog_;
    };

    void abbrechen();
    void beendeWennMoeglich();

    Bearbeiten& lauf_;
    QLabel* titel_ = nullptr;
    QLabel* komponist_ = nullptr;
    QLabel* satz_ = nullptr;
    QLabel* fortschritt_ = nullptr;
    QPushButton* abbruch_;
    QVBoxLayout* inhalt_;
    DialogMeldungen meldungen_{*this};
    std::thread worker_;
    int offeneMeldungen_ = 0; // message boxes of the dialog being shown
    bool workerFertig_ = false;
    bool beendet_ = false;
};

// Shows dialog 340 for the run: modal (owned by owner; returns when it has ended,
// true when nothing cancelled) or modeless (returns at once; the dialog deletes
// itself when the worker has ended).
bool ZeigeBearbeitungsDialog(QWidget* owner, Bearbeiten& lauf, bool modal);

// Where a worker's messages go: through its dialog, else to ui.
Oberflaeche* MeldungenVon(Bearbeiten& b, Oberflaeche* ui);

} // namespace klav
