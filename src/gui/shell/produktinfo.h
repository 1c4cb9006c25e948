// Dialog 50: the product information box, shown at start and by command 188.
#pragma once

#include <QDialog>

class QLabel;

namespace klav {

class ProduktInfo : public QDialog {
    Q_OBJECT
  public:
    explicit ProduktInfo(QWidget* parent = nullptr);
    bool zeigtDatum() const;

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    QLabel* version_;
    QLabel* datum_;
};

} // namespace klav
