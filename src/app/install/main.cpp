// install: dialog 30000 on its own; the program ends with 0 however the dialog ends.
#include "installer/installation.h"
#include "installer/installdialog.h"

#include "common/anwendung.h"
#include "common/speicher.h"

#include <QApplication>

#include <unistd.h>

int main(int argc, char** argv) {
    klav::RichteSpeicherEin();
    QApplication app(argc, argv);
    klav::RichteAnwendungEin(app);
    // The source is the directory the installer lies in, beside the archives.
    std::string programm = QCoreApplication::applicationFilePath().toStdString();
    klav::InstallDialog dialog(klav::HoleInstallVorgabe(klav::VerzeichnisVon(programm)));
    dialog.exec();
    return 0;
}
