// The graphical note editor's frame (class "GraphikKlasse"): menu, accelerators, the
// two scroll bars and the client area that paints what the core's GraphikEditor
// computes.
#pragma once

#include "editors/graphikeditor.h"
#include "editors/symbolmaler.h"
#include "editors/werkzeugleistedialog.h"
#include "tools/graphikklick.h"

#include <QMainWindow>
#include <QPointer>

#include <map>
#include <memory>

class QAction;
class QScrollBar;

namespace klav {

class GraphikFlaeche;

class GraphikEditorFenster : public QMainWindow {
    Q_OBJECT
  public:
    // Creation: the symbol files (3400 and a close request when they fail), the
    // pointers, the settings and the check marks.
    explicit GraphikEditorFenster(Oberflaeche* ui, QWidget* owner = nullptr);
    ~GraphikEditorFenster() override;

    // The start message with the editor target.
    void Starte(const EditorZiel& ziel);
    // The show-voice message.
    void ZeigeStimme(int v);
    // Where it stood when it last closed: the time at the left edge and the tool's
    // length (-1: the tool bar's own).
    void StelleWieder(long links, int laenge);
    // A command of the menu or the accelerator table.
    void Befehl(int id);

    GraphikEditor& editor() { return ed_; }
    QWidget* flaeche() const;
    QScrollBar* vertikal() const { return vertikal_; }
    QScrollBar* horizontal() const { return horizontal_; }
    QAction* aktion(int id) const;
    WerkzeugleisteDialog* werkzeugleiste() const { return leiste_; }
    const SymbolPuffer& symbole() const { return ed_.anzeige.symbols; }

  signals:
    void hilfeAngefordert(int panel);
    // The tool-bar keys, passed on unchanged.
    void werkzeugBefehl(int id);

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    friend class GraphikFlaeche;
    void baueMenue();
    void baueTasten();
    void zeigeHaken();
    void setzeVertikal();
    void setzeHorizontal();
    void setzeTitel();
    void wirke(const Wirkung& w);
    void zeigeZeiger();
    void klick(QPoint p, Maustaste taste);

    Oberflaeche* ui_;
    KVD* dok_ = nullptr; // the document the window is registered with
    GraphikEditor ed_;
    SymbolUmrisse umrisse_;
    SymbolMaler maler_;
    GraphikFlaeche* flaeche_;
    QScrollBar* vertikal_;
    QScrollBar* horizontal_;
    std::map<int, QAction*> aktionen_;
    bool geschlossen_ = false;
    QPointer<WerkzeugleisteDialog> leiste_;
};

// Opens the graphical editor on a target, as the workspace list does: the movement
// marked open, the window registered as the document's graphicEditorWindow, placed,
// shown and started. It deletes itself when it closes.
// With stimme -1 the rows start where the editor of that movement stood when it last
// closed; its time at the left edge and the tool's length come back as well.
GraphikEditorFenster* OeffneGraphikEditor(KVD* dok, int satz, int stimme, Oberflaeche* ui);

// Whether the text or graphical editor of the document, other than ausser, is open on
// movement satz (which then stays marked open when ausser closes).
bool EditorAufSatz(const KVD* dok, int satz, const QWidget* ausser);

// The client area of the editor as a picture of breite x hoehe, as the window paints it
// (the symbols from the music font unless the editor's choice is the symbol files).
QImage MaleGraphikEditor(GraphikEditor& ed, int breite, int hoehe);

// Unless the editor's choice is the symbol files, the music font from the program
// directory of the profile; when it cannot be read message 791 names it and the
// choice becomes the symbol files.
void LadeUmrisse(GraphikEditor& ed, SymbolUmrisse& umrisse);

} // namespace klav
