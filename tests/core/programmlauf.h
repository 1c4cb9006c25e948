// Programs the tests start (klavtool, midicsv, TeX, ...): real processes, started through
// the process layer with an argument vector.
#pragma once

#include "common/argumente.h"
#include "common/prozess.h"

#include <string>
#include <vector>

namespace klav::test {

inline ProzessErgebnis Programm(const std::string& programm,
                                const std::vector<std::string>& argumente,
                                AusgabeArt ausgabe = AusgabeArt::Getrennt,
                                const std::string& verzeichnis = {},
                                std::vector<std::string> umgebung = ProgrammUmgebung()) {
    ProzessAuftrag a;
    a.programm = programm;
    a.argumente = argumente;
    a.ausgabe = ausgabe;
    a.verzeichnis = verzeichnis;
    a.umgebung = std::move(umgebung);
    return FuehreAus(a);
}

struct KlavtoolLauf {
    int status; // the exit status, 128 when it did not end by itself
    std::string ausgabe;
    std::string fehler;
};

// Runs klavtool with the blank-separated arguments of a text (double quotes group), in
// this process's environment or the one given.
inline KlavtoolLauf Klavtool(const std::string& argumente,
                             std::vector<std::string> umgebung = ProgrammUmgebung()) {
    const ProzessErgebnis e = Programm(KLAVTOOL_PFAD, TeileParameter(argumente),
                                       AusgabeArt::Getrennt, {}, std::move(umgebung));
    return {e.art == ProzessErgebnis::Beendet ? e.status : 128, e.ausgabe, e.fehlerausgabe};
}

} // namespace klav::test
