#include "tools/fensteroberflaeche.h"

#include "tools/bearbeitdialog.h"

#include <QApplication>
#include <QThread>

namespace klav {

void AufGuiThread(const std::function<void()>& f) {
    if (QThread::currentThread() == qApp->thread())
        f();
    else
        QMetaObject::invokeMethod(qApp, f, Qt::BlockingQueuedConnection);
}

Antwort FensterOberflaeche::Nachricht(int textId, const std::string& text, Symbol symbol,
                                      Knoepfe knoepfe) {
    Antwort antwort = Antwort::Abbruch;
    AufGuiThread([&] { antwort = ZeigeMeldung(owner_, textId, text, symbol, knoepfe); });
    return antwort;
}

bool FensterOberflaeche::ZeigeBearbeitung(Bearbeiten& lauf, bool modal) {
    bool ergebnis = false;
    AufGuiThread([&] { ergebnis = ZeigeBearbeitungsDialog(owner_, lauf, modal); });
    return ergebnis;
}

} // namespace klav
