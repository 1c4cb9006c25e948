// The dialogs of the TeX commands: the three typesetting steps, view, print and graphic
// export. Each shows the file name field of its job and remembers its other values for the
// program run; the program is started from MUSICTEX as it is at the confirmation.
#pragma once

#include "typeset/erzeugenwahl.h"
#include "typeset/texschritte.h"

#include <QDialog>

class QButtonGroup;
class QLineEdit;
class QVBoxLayout;

namespace klav {

class Oberflaeche;

// What the dialogs share: the file name field and the three buttons.
class TexDialog : public QDialog {
    Q_OBJECT
  public:
    TexDialog(int titelId, AUSGABE& auftrag, Oberflaeche* ui, QWidget* eltern);
    // The handle of the program the confirmation started, 0 for none.
    ProgrammHandle Gestartet() const { return gestartet_; }

  signals:
    void hilfeAngefordert(int panel);

  protected:
    QVBoxLayout* inhalt() const { return inhalt_; }
    // The orientation options 0-7, with the remembered one chosen.
    QButtonGroup* ausrichtungen(int gewaehlt);
    // The file name field under its label, and the buttons with the confirming text.
    void abschluss(int dateiLabel, int okText, int laenge);
    // The file the command works on (the editable field's text becomes texBase).
    std::string datei();
    // Starts the program; the dialog ends when it started.
    virtual ProgrammHandle starte(const std::string& datei) = 0;
    Oberflaeche* ui_;

  private:
    AUSGABE& auftrag_;
    TexDateiFeld feld_;
    QVBoxLayout* inhalt_;
    QLineEdit* datei_ = nullptr;
    ProgrammHandle gestartet_ = 0;
};

class TexSchrittDialog : public TexDialog {
    Q_OBJECT
  public:
    // schritt 0, 1, 2: "Note setzen - 1. LaTeX", "- 2. MusiXflx", "- 3. LaTeX".
    TexSchrittDialog(int schritt, AUSGABE& auftrag, Oberflaeche* ui, QWidget* eltern = nullptr);

  private:
    ProgrammHandle starte(const std::string& datei) override;
    int schritt_;
};

class AnsehenDialog : public TexDialog {
    Q_OBJECT
  public:
    AnsehenDialog(AUSGABE& auftrag, Oberflaeche* ui, QWidget* eltern = nullptr);
    static AnsehenWahl& Gemerkt();

  private:
    ProgrammHandle starte(const std::string& datei) override;
    QLineEdit *start_, *ende_;
    QButtonGroup* lage_;
};

class DruckDialog : public TexDialog {
    Q_OBJECT
  public:
    DruckDialog(AUSGABE& auftrag, Oberflaeche* ui, QWidget* eltern = nullptr);
    static DruckWahl& Gemerkt();

  private:
    ProgrammHandle starte(const std::string& datei) override;
    QLineEdit *exemplare_, *start_, *ende_;
    QButtonGroup *seiten_, *drucker_, *lage_;
};

class GraphikDialog : public TexDialog {
    Q_OBJECT
  public:
    GraphikDialog(AUSGABE& auftrag, Oberflaeche* ui, QWidget* eltern = nullptr);
    // The remembered values; the graphics file is texBase until one was confirmed.
    static GraphikWahl& Gemerkt();
    static bool& GraphikDateiGemerkt();

  private:
    ProgrammHandle starte(const std::string& datei) override;
    QLineEdit *seite_, *optionen_, *graphik_;
    QButtonGroup *lage_, *format_;
};

// Every TeX command but generate (161, 1040): the dialogs, the keys F7, Shift+F7 and
// Ctrl+F7 (the step at once on texBase), the editor (163) and the output commands in one
// step (137-139, 1036-1038).
void TexBefehl(QWidget* eltern, Oberflaeche* ui, AUSGABE& auftrag, int id);

} // namespace klav
