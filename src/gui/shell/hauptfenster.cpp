#include "shell/hauptfenster.h"

#include "shell/texte.h"

namespace klav {

Hauptfenster::Hauptfenster(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QString::fromUtf8("Klavaro - ") + QString::fromUtf8(Text(txt::Keinname)));
    resize(640, 480);
}

} // namespace klav
