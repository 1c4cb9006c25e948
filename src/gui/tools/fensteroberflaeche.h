// The core's interface for a tool run, owned by a window: message boxes and the
// progress dialog. Messages asked for from a worker thread are carried to the GUI
// thread and wait there for the answer.
#pragma once

#include "common/oberflaeche.h"

class QWidget;

namespace klav {

class FensterOberflaeche : public Oberflaeche {
  public:
    explicit FensterOberflaeche(QWidget* owner) : owner_(owner) {}
    Antwort Nachricht(int textId, const std::string& text, Symbol symbol, Knoepfe knoepfe) override;
    bool ZeigeBearbeitung(Bearbeiten& lauf, bool modal) override;

  private:
    QWidget* owner_;
};

} // namespace klav
