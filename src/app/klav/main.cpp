#include "common/fensterlage.h"
#include "common/inifile.h"
#include "shell/befehle.h"
#include "shell/fensterpos.h"
#include "shell/hauptfenster.h"
#include "shell/hilfe.h"
#include "shell/produktinfo.h"
#include "shell/qtoberflaeche.h"

#include "common/anwendung.h"
#include "common/sitzungen.h"
#include "common/speicher.h"

#include <QApplication>

int main(int argc, char** argv) {
    klav::RichteSpeicherEin();
    QApplication app(argc, argv);
    klav::RichteAnwendungEin(app);

    {
        klav::ProduktInfo info;
        info.exec();
    }

    std::vector<std::string> argumente;
    for (int i = 1; i < argc; ++i)
        argumente.emplace_back(argv[i]);
    int rc;
    {
        klav::Hauptfenster fenster(klav::DateiAusBefehlszeile(argumente));
        // Where the window manager would put it is not always on the screen.
        klav::ZentriereAuf(&fenster);
        fenster.show();
        klav::HoleIniFenster(&fenster, klav::ini::PosHauptfenster, fenster.Ui());
        rc = app.exec();
        klav::CloseHilfe();
    }
    // Text programs end with the editor; graphical ones (a viewer) go on by themselves.
    klav::Sitzungen::Alle().BeendeAlle();
    return rc;
}
