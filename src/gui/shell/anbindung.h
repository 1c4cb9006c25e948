// Connects the commands of the main window to the editors, tools, MIDI export and
// the generator, and keeps the workspace's one open editor in step with the score.
#pragma once

#include <QObject>

namespace klav {

class Hauptfenster;

// The open editor: its kind and target. Only one of the editors is open at a time.
class EditorVerwaltung : public QObject {
    Q_OBJECT
  public:
    enum class Art { Keiner, Text, Graphik, Lied };

    explicit EditorVerwaltung(Hauptfenster& fenster);

    // Commands 1010..1013 and 190..192 after their checks.
    void Oeffne(int id, int satz, int stimme, bool aufStimme);
    // The kind of the editor open on the document now, and its target.
    Art offen() const;
    int satz() const;
    int stimme() const;

    // Closes the open editor (with OK) so the score can be restructured.
    void Schliesse();
    // Opens the kind again on a target (nothing when the target no longer exists).
    void OeffneWieder(Art art, int satz, int stimme);
    // The show-voice message: the open editor shows voice v of its movement anew.
    void ZeigeStimme(int v);

    // The workspace commands with the editor kept in step around inserts and deletes.
    void ContainerBefehl(int id);
    // The lyrics being edited go into the document, so that saving and the question
    // about unsaved changes see them.
    void UebernimmLiedtexte();
    // The page view of the document, opened or raised; a click on its page selects the
    // entry in the text note editor (opened on its voice when it is not) and shows its
    // voice in the graphical editor; the text note editor's entry is framed on the page.
    void OeffneNotenbild();
    // Undo (true) or redo on the document. The lyrics editor, which edits the texts in
    // place, hands them over first and shows them anew after.
    void WendeVerlauf(bool rueckgaengig);

  protected:
    // The main window's close: the lyrics are taken over first.
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void oeffneText(int satz, int stimme);
    void oeffneGraphik(int satz, int stimme);
    void oeffneLied(int satz);
    void waehleEintrag(int satz, int stimme, long eintrag);
    void markiereImNotenbild();

    Hauptfenster& fenster_;
    int liedSatz_ = -1;
};

// Connects everything once; called by the main window at the end of its construction.
void BindeAn(Hauptfenster& fenster);

} // namespace klav
