// Dialog 310 "Textnoteneditor": one tab per voice of a movement over the single page
// 9201 "Noten Editieren" (entry list, input form, buttons, block menu 9100).
#pragma once

#include "common/systemablage.h"
#include "editors/notation.h"
#include "editors/texteditor.h"

#include <QDialog>

#include <array>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabBar;

namespace klav {

class KVD;
class Oberflaeche;
class EintragModell;
class TextSpin;

class TextEditorFenster : public QDialog {
    Q_OBJECT
  public:
    // Registers itself among the document's windows and shows voice stimme of movement
    // satz; it follows the document's changes of that voice.
    TextEditorFenster(KVD* dok, int satz, int stimme, Oberflaeche* ui, QWidget* owner = nullptr);
    ~TextEditorFenster() override;

    const TEXTEDITOR& editor() const { return ed_; }
    QMenu* blockMenue() const { return menue_; }
    // Enables the block menu's items as they apply now (done before it opens).
    void AktualisiereBlockMenue();
    QListView* liste() const { return liste_; }
    // Where it stood when it last closed: the current entry and the list's scroll bar.
    void StelleWieder(long eintrag, int rollen);
    QTabBar* reiter() const { return reiter_; }

    // Shows its voice anew (form reset), keeping the current entry where it still is.
    void ZeigeNeu();

    void done(int ergebnis) override;

  signals:
    // The help button: help panel 51.
    void hilfeAngefordert(int panel);

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void baueSeite(QWidget* seite);
    QGroupBox* baueNotenGruppe();
    QGroupBox* baueSchluesselGruppe();
    QGroupBox* baueVorzeichenGruppe();
    QGroupBox* baueTaktGruppe();
    QGroupBox* baueTaktstrichGruppe();
    QGroupBox* baueTempoGruppe();
    QGroupBox* baueLiedtextGruppe();

    void formAusFeldern();
    void feldernAusForm();
    void zeigeZustand(bool nurAngehaengt = false);
    void zeigeReiter();
    void zeigeTyp(int typ);
    void aktualisiereKnoepfe();
    void aktualisiereLiedFelder();
    void zeileGewaehlt(int zeile);
    void fuehreAus(bool (TEXTEDITOR::*aktion)());

    KVD* dok_;
    Oberflaeche* ui_;
    SystemZwischenablage ablage_;
    TEXTEDITOR ed_;
    bool geschlossen_ = false;
    bool waehlend_ = false;

    QTabBar* reiter_;
    QLabel* satzTitel_;
    QLabel* stimmenName_;
    QListView* liste_;
    EintragModell* modell_;
    QLineEdit* zaehler_;
    QLineEdit* nenner_;
    QComboBox* typ_;
    std::array<QGroupBox*, EintragTypAnzahl> gruppen_{};
    QStackedWidget* stapel_;
    QLineEdit* note_;
    QLineEdit* dauer_;
    QLineEdit* punkte_;
    QLineEdit* bogen_;
    QLineEdit* dynamik_;
    QLineEdit* verzierung_;
    QButtonGroup* schluessel_;
    QButtonGroup* oktave_;
    std::array<QRadioButton*, 5> oktavKnoepfe_{};
    TextSpin* tonart_;
    QComboBox* modus_;
    QLineEdit* taktZaehler_;
    QComboBox* taktNenner_;
    QButtonGroup* taktstrich_;
    QLineEdit* tempoEinheit_;
    QSpinBox* tempo_;
    TextSpin* anker_;
    TextSpin* platz_;
    QComboBox* erstesWort_;
    QComboBox* letztesWort_;
    QButtonGroup* ausrichtung_;
    std::array<QRadioButton*, 3> ausrichtungsKnoepfe_{};
    QPushButton* anhaengen_;
    QPushButton* einfuegen_;
    QPushButton* veraendern_;
    QPushButton* loeschen_;
    QPushButton* block_;
    QPushButton* hilfe_;
    QMenu* menue_;
};

// Opens the text note editor for a document target: marks the movement open and
// shows the window, which closes itself (and deletes itself) with OK, Cancel or its
// close command. The window is also the document's textEditorWindow (a QWidget*) in
// the window register. With stimme -1, or on the voice it showed, it opens on the entry
// and scroll position it had when it last closed on that movement.
TextEditorFenster* OeffneTextEditor(KVD* dok, int satz, int stimme, Oberflaeche* ui,
                                    QWidget* owner = nullptr);

} // namespace klav
