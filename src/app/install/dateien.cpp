// Build helper of the installed tree, from the program's own definitions:
//   klavdateien handbuch HILFE DATEI  the handbook (HTML) from the help library HILFE
//   klavdateien desktop PREFIX ZIEL   the desktop entries and the MIME type of the
//                                     programs in PREFIX/bin, written below ZIEL/share
#include "common/sicheresschreiben.h"
#include "common/verzeichnisse.h"
#include "installer/desktop.h"
#include "installer/installation.h"
#include "shell/handbuch.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool schreibe(const std::string& pfad, const std::string& inhalt) {
    klav::ErzeugeVerzeichnis(klav::VerzeichnisVon(pfad));
    klav::SichereDatei datei(pfad);
    bool gut = datei.Oeffne() && datei.Schreibe(inhalt.data(), inhalt.size()) &&
               datei.Abschliessen() == klav::Abschluss::Ok;
    if (!gut) std::fprintf(stderr, "klavdateien: %s nicht geschrieben\n", pfad.c_str());
    return gut;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "handbuch") == 0) {
        auto hilfe = klav::HilfeDatei::Lies(argv[2]);
        if (!hilfe) {
            std::fprintf(stderr, "klavdateien: %s ist keine Hilfedatei\n", argv[2]);
            return 1;
        }
        return schreibe(argv[3], klav::HandbuchHtml(*hilfe)) ? 0 : 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "desktop") == 0) {
        // A package's own tree has no menu folder, installer or documents link.
        bool gut = true;
        for (const auto& d : klav::DesktopDateien(klav::OhneSchraegstrich(argv[2]), ""))
            if (!d.nurBenutzer)
                gut = schreibe(std::string(argv[3]) + "/share/" + d.pfad, d.inhalt) && gut;
        return gut ? 0 : 1;
    }
    std::fprintf(stderr, "Aufruf: klavdateien handbuch HILFE DATEI | desktop PREFIX ZIEL\n");
    return 2;
}
