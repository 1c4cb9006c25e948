// klavdateien PREFIX HILFE AUSGABE: the files of an installed tree that are made from
// the program's own definitions at build time: the desktop entries and the MIME type
// below AUSGABE/share, and the handbook from the help library HILFE in
// AUSGABE/share/klavaro.
#include "common/sicheresschreiben.h"
#include "common/texte.h"
#include "common/verzeichnisse.h"
#include "installer/desktop.h"
#include "installer/installation.h"
#include "shell/handbuch.h"

#include <cstdio>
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
    if (argc != 4) {
        std::fprintf(stderr, "Aufruf: klavdateien PREFIX HILFE AUSGABE\n");
        return 2;
    }
    const std::string prefix = argv[1];
    const std::string share = std::string(argv[3]) + "/share/";
    auto hilfe = klav::HilfeDatei::Lies(argv[2]);
    if (!hilfe) {
        std::fprintf(stderr, "klavdateien: %s ist keine Hilfedatei\n", argv[2]);
        return 1;
    }
    bool gut = schreibe(klav::ProgrammDatenIn(argv[3]) + "/" + klav::Text(klav::txt::HandbuchDatei),
                        klav::HandbuchHtml(*hilfe));
    for (const auto& d : klav::DesktopDateien(prefix, ""))
        if (!d.nurBenutzer) gut = schreibe(share + d.pfad, d.inhalt) && gut;
    return gut ? 0 : 1;
}
