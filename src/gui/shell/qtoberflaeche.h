// The core's user interface on Qt: message boxes, timers, the title, the file and
// profile dialogs. Calls from worker threads are carried to the GUI thread and
// wait for it there.
#pragma once

#include "common/oberflaeche.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>

class QTimer;

namespace klav {

class QtOberflaeche : public QObject, public Oberflaeche {
    Q_OBJECT
  public:
    explicit QtOberflaeche(QWidget* besitzer);

    Antwort Nachricht(int textId, const std::string& text, Symbol symbol, Knoepfe knoepfe) override;
    void Wartezeiger(bool an) override;
    void StarteTimer(int id, unsigned long millisekunden) override;
    void StoppeTimer(int id) override;
    void SetzeFensterTitel(const std::string& titel) override;
    // Also from a worker: queued to the GUI thread, the worker does not wait.
    void ZeigeStatus(const std::string& text) override;
    std::optional<std::string> FrageIniPfad(const std::string& vorgabe) override;
    void SetzeRecallMenu(const RECALL& liste) override;
    int SichernAlsDialog(KVD& dok) override;
    void SchliesseFenster(Fenster fenster, bool mitOk) override;
    bool ZeigeBearbeitung(Bearbeiten& lauf, bool modal) override;
    bool FrageMIDIImport(MIDIIMPORT& einstellungen, DYNAMIK& dynamik) override;
    std::optional<std::string> FrageDatei(int titelId, const std::string& vorgabe,
                                          bool sichern) override;

    bool TimerLaeuft(int id) const;
    int TimerPeriode(int id) const;
    QWidget* besitzer() const { return besitzer_; }
    // The window a message or dialog belongs to: the program's window the user acts
    // in (the active one, such as an editor beside the main window), else the main
    // window. Boxes owned by it come up in front of it and give its focus back.
    QWidget* eigner() const;

    // What the main window does for these requests.
    std::function<void(const RECALL&)> beiRecallMenu;
    std::function<int(KVD&)> beiSichernAls;

  signals:
    void TimerAbgelaufen(int id);
    void Status(const QString& text);

  private:
    QPointer<QWidget> besitzer_;
    std::map<int, QTimer*> timer_;
};

} // namespace klav
