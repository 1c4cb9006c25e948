// The main window of klav.
#pragma once

#include <QMainWindow>

namespace klav {

class Hauptfenster : public QMainWindow {
    Q_OBJECT
  public:
    explicit Hauptfenster(QWidget* parent = nullptr);
};

} // namespace klav
