// Help: one help window per program run, filled from "klav.hlp" in the program
// directory. Every help button and help menu item goes through HilfeMsg.
#pragma once

#include "shell/hilfedatei.h"

#include <QWidget>

class QKeyEvent;
class QListWidget;
class QTextBrowser;

namespace klav {

class Oberflaeche;

enum class HilfeAnfrage {
    Panel, // shows a panel; panel 0 is the help on using help
    Index,
};

class HilfeFenster : public QWidget {
    Q_OBJECT
  public:
    explicit HilfeFenster(HilfeDatei datei, QWidget* parent = nullptr);
    void ZeigePanel(int nummer);
    void ZeigeIndex();
    // The panel shown, or -1 while the index is shown.
    int aktuellesPanel() const { return panel_; }
    QTextBrowser* text() const { return text_; }
    QListWidget* index() const { return index_; }

  protected:
    // Escape closes the help window, as "Schließen" does.
    void keyPressEvent(QKeyEvent* e) override;

  private:
    HilfeDatei datei_;
    QListWidget* index_;
    QTextBrowser* text_;
    int panel_ = -1;
};

// Creates the help instance for the main window; message 608 when the library is
// missing or damaged, and help stays unavailable.
void InitHilfe(QWidget* fenster, Oberflaeche* ui);
void HilfeMsg(HilfeAnfrage anfrage, int panel);

// Connects the help request of a page or dialog, made by the code that creates it:
// a signal hilfeAngefordert(int panel) shows that panel, hilfeAngefordert() the index.
template <class Q> void VerbindeHilfe(Q* quelle) {
    QObject::connect(quelle, &Q::hilfeAngefordert, quelle, [](auto... panel) {
        if constexpr (sizeof...(panel) == 0)
            HilfeMsg(HilfeAnfrage::Index, 0);
        else
            HilfeMsg(HilfeAnfrage::Panel, panel...);
    });
}
void CloseHilfe();
// The help window, or null when help is unavailable.
HilfeFenster* HilfeInstanz();

} // namespace klav
