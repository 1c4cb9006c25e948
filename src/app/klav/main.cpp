#include "shell/hauptfenster.h"

#include "common/speicher.h"

#include <QApplication>

int main(int argc, char** argv) {
    klav::RichteSpeicherEin();
    QApplication app(argc, argv);
    klav::Hauptfenster fenster;
    fenster.show();
    return app.exec();
}
