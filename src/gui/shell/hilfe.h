// Help: one help window per program run, filled from "klav.hlp" in the program
// directory. Every help button and help menu item goes through HilfeMsg.
#pragma once

#include "common/hilferuf.h"
#include "shell/hilfedatei.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

class QKeyEvent;
class QListWidget;
class QTextBrowser;

namespace klav {

class Oberflaeche;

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
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void zeige();
    // Makes the window a window of eigner, where it stands and as open as it was.
    void haengeAn(QWidget* eigner);

    HilfeDatei datei_;
    QListWidget* index_;
    QTextBrowser* text_;
    int panel_ = -1;
    bool platziert_ = false;
    QPointer<QWidget> haupt_; // the main window, while a modal dialog holds the help
};

// Where a window of the given size stands beside the main window: to its right, else
// to its left, else at the screen's right edge; never above or below the screen.
QPoint NebenDemFenster(const QRect& haupt, const QSize& groesse, const QRect& bildschirm);

// Creates the help instance for the main window; message 608 when the library is
// missing or damaged, and help stays unavailable.
// The window then answers every HilfeMsg.
void InitHilfe(QWidget* fenster, Oberflaeche* ui);

void CloseHilfe();
// The help window, or null when help is unavailable.
HilfeFenster* HilfeInstanz();

} // namespace klav
