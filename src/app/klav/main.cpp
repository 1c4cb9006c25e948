#include "shell/hauptfenster.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    klav::Hauptfenster fenster;
    fenster.show();
    return app.exec();
}
