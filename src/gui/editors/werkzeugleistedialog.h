// Dialog 11300 "Toolbar": the window of the graphical editor's tool bar. It shows what
// the core's Werkzeugleiste decides and hands it every click and input; the palettes
// open to its left, level with their row. Only its editor closes it.
#pragma once

#include <QDialog>

#include <map>

class QComboBox;
class QLineEdit;
class QSpinBox;
class QToolButton;

namespace klav {

class Oberflaeche;
class Werkzeugleiste;

class WerkzeugleisteDialog : public QDialog {
    Q_OBJECT
  public:
    WerkzeugleisteDialog(Werkzeugleiste& leiste, Oberflaeche* ui, QWidget* owner = nullptr);
    // Shows the record again after a command the editor passed on.
    void Zeige();
    // Command 1 from the editor: the position stored, the window gone.
    void Schliesse();
    QDialog* palette() const { return palette_; }

  protected:
    void closeEvent(QCloseEvent* e) override;
    // Escape closes an open palette and never the tool bar.
    void reject() override { schliessePalette(); }

  private:
    QToolButton* knopf(int id, bool bild);
    void klick(int id);
    void zeigePalette();
    void schliessePalette();

    Werkzeugleiste& leiste_;
    Oberflaeche* ui_;
    std::map<int, QToolButton*> knoepfe_;
    std::map<int, QWidget*> elemente_;
    QLineEdit* zaehler_;
    QSpinBox* nenner_;
    QSpinBox* tempo_;
    QComboBox* erstes_;
    QComboBox* letztes_;
    QDialog* palette_ = nullptr;
    bool schliessen_ = false;
};

} // namespace klav
