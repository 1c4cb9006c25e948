// Dialog 15000: the lyrics editor of a movement, with the pages "~Notentext" and
// "~Strophentext" (dialog 15002 each). The texts are written back when it closes.
#pragma once

#include <QDialog>

#include <array>
#include <optional>
#include <string>

class QPlainTextEdit;
class QTabWidget;

namespace klav {

class KVD;
class Oberflaeche;

class LiedtextSeite : public QWidget {
    Q_OBJECT
  public:
    // feld: the movement's noteText or verseText.
    LiedtextSeite(std::optional<std::string>* feld, QWidget* parent = nullptr);
    QPlainTextEdit* textfeld() const { return text_; }
    // "~Widerrufen": the text stored in the movement again.
    void Widerrufen();
    // Command 1: the page's text into the movement; true when it changed.
    bool Uebernimm();

  signals:
    void hilfeAngefordert(int panel);

  private:
    std::optional<std::string>* feld_;
    QPlainTextEdit* text_;
};

class LiedtextEditor : public QDialog {
    Q_OBJECT
  public:
    LiedtextEditor(KVD* dok, int satz, Oberflaeche* ui, QWidget* owner = nullptr);
    ~LiedtextEditor() override;
    LiedtextSeite* seite(int i) const { return seiten_[i]; }
    QTabWidget* notizbuch() const { return notizbuch_; }

    // Close request, Escape, OK and Cancel all write back and close.
    void done(int ergebnis) override;

  signals:
    void hilfeAngefordert(int panel);

  private:
    KVD* dok_;
    int satz_;
    Oberflaeche* ui_;
    QTabWidget* notizbuch_;
    std::array<LiedtextSeite*, 2> seiten_{};
    std::optional<std::string> altNotentext_;
    std::optional<std::string> altStrophentext_;
    bool geschlossen_ = false;
};

// Opens the lyrics editor for a movement of a document; it deletes itself when closed.
// The window is the document's lyricsEditorWindow (a QWidget*).
LiedtextEditor* OeffneLiedtextEditor(KVD* dok, int satz, Oberflaeche* ui, QWidget* owner = nullptr);

} // namespace klav
