// The core's user interface in the installer: message boxes owned by the installer's
// dialog and the progress dialog 30020 for its worker.
#pragma once

#include "common/oberflaeche.h"

#include <QPointer>
#include <QWidget>

namespace klav {

class InstallOberflaeche : public Oberflaeche {
  public:
    explicit InstallOberflaeche(QWidget* besitzer) : besitzer_(besitzer) {}
    Antwort Nachricht(int textId, const std::string& text, Symbol symbol, Knoepfe knoepfe) override;
    bool ZeigeBearbeitung(Bearbeiten& lauf, bool modal) override;

  private:
    QPointer<QWidget> besitzer_;
};

} // namespace klav
