// The main window of klav: the frame with its menus and keys around the workspace
// list; it owns the one open document and routes every command by its id.
#pragma once

#include "playback/rtmidi.h"
#include "shell/befehle.h"
#include "workspace/containerbefehle.h"
#include "workspace/dateibefehle.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>

namespace klav {

class Arbeitsliste;
class Befehlsmenues;
class GuiPostfach;
class KVD;
class QtOberflaeche;
} // namespace klav
class QMessageBox;
namespace klav {

class Hauptfenster : public QMainWindow {
    Q_OBJECT
  public:
    using Handler = std::function<void(int id)>;

    // datei: the document of the command line, "" for a new one.
    explicit Hauptfenster(const std::string& datei = {}, QWidget* parent = nullptr);
    ~Hauptfenster() override;

    // Routes a command to the handler of its area; unknown ids do nothing.
    void Befehl(int id);
    // Connects the handler of an area (the options and the TeX tool chain connect here).
    void SetzeHandler(Bereich bereich, Handler handler);
    // The actions run once the workspace checks have passed (editors, tools, players).
    ContainerAktionen& Aktionen() { return aktionen_; }

    KVD* Dokument() const { return dok_.get(); }
    Arbeitsliste* Liste() const { return liste_; }
    QtOberflaeche* Ui() const { return ui_; }
    Befehlsmenues* Menues() const { return menues_; }
    QMenu* Popup(int menuId) const;
    DateiBefehle& Datei() { return datei_; }
    // The end notice of an external sequencer program, carried to this window's thread.
    ProgrammEndeMeldung SequencerEndeMeldung();

  signals:
    // Every command with the area it was routed to (Bereich::Keiner when ignored).
    void BefehlVerteilt(int id, int bereich);

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    void dateiBefehl(int id);
    void containerBefehl(int id);
    void hilfeBefehl(int id);
    void externImport(int id);
    void sequencerBeendet(ProgrammHandle h);
    void zeigeProduktinfo();
    void zeigePopup(int menuId, const QPoint& global);
    void dateiFallengelassen(const QString& pfad);
    void registriereZwischenablage();
    // The first start tells which Debian packages bring a missing TeX Live.
    void meldeFehlendesTexLive();
    // Timer 1: the auto-save, its question beside the windows.
    void autoSichern();
    // The question of the auto-save goes with the document it was asked for (as a No).
    void schliesseAutoFrage();

    QtOberflaeche* ui_;
    GuiPostfach* postfach_ = nullptr; // the end notices of started programs
    Arbeitsliste* liste_;
    Befehlsmenues* menues_;
    std::map<int, QMenu*> popups_;
    DateiBefehle datei_;
    ContainerAktionen aktionen_;
    std::map<Bereich, Handler> handler_;
    std::unique_ptr<KVD> dok_;
    std::unique_ptr<DokumentBeobachter> marke_;
    QPointer<QMessageBox> autoFrage_;
};

} // namespace klav
