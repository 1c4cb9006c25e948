/*
 * Stands in for the user during tests: each call from the core is recorded, and questions are
 * answered from queues or fields the test fills beforehand. The fixture builds a temporary
 * directory tree, points the environment at it and settles the profile directory before the test
 * body runs. Script and file helpers supply test data.
 */
#include "testumgebung.h"

#include "common/einstellungen.h"
#include "common/inifile.h"
#include "common/verzeichnisse.h"
#include "score/kvd.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace klav::test {

Antwort Aufzeichner::Nachricht(int textId, const std::string& text, Symbol symbol,
                               Knoepfe knoepfe) {
    meldungen.push_back({textId, text, symbol, knoepfe});
    // Queued answers go out first in, first out, whatever buttons were offered; the switch below
    // applies once the queue is empty.
    if (!antworten.empty()) {
        Antwort a = antworten.front();
        antworten.pop_front();
        return a;
    }
    switch (knoepfe) {
    case Knoepfe::Ok:
    case Knoepfe::OkAbbruch:
        return Antwort::Ok;
    case Knoepfe::Abbruch:
        return Antwort::Abbruch;
    default:
        return Antwort::Ja;
    }
}

std::optional<std::string> Aufzeichner::FrageIniPfad(const std::string& vorgabe) {
    iniVorgaben.push_back(vorgabe);
    // An empty queue and a queued nullopt look the same to the caller, so a refusal can be placed
    // ahead of a later path.
    if (iniPfade.empty()) return std::nullopt;
    auto p = iniPfade.front();
    iniPfade.pop_front();
    return p;
}

void Aufzeichner::SetzeRecallMenu(const RECALL& liste) {
    recallMenu.clear();
    for (int k = 0; k < liste.gueltigeAnzahl(); ++k)
        recallMenu.push_back(liste.eintrag(k));
}

int Aufzeichner::SichernAlsDialog(KVD& dok) {
    if (!sichernAlsPfad) return 0;
    return dok.SichernAls(this, *sichernAlsPfad, true);
}

std::vector<int> Aufzeichner::ids() const {
    std::vector<int> r;
    for (const auto& m : meldungen)
        r.push_back(m.id);
    return r;
}

int Aufzeichner::anzahl(int id) const {
    int n = 0;
    for (const auto& m : meldungen)
        n += m.id == id;
    return n;
}

void Umgebung::SetUp() {
    char vorlage[] = "/tmp/klavtest.XXXXXX";
    basis = ::mkdtemp(vorlage);
    std::filesystem::create_directories(basis + "/home/Klavaro");
    std::filesystem::create_directories(basis + "/config");
    ::setenv("HOME", (basis + "/home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (basis + "/config").c_str(), 1);
    ui.iniPfade.push_back(profilVerzeichnis());
    std::string ort;
    // The answer must be queued before this call. The prompt it leaves in iniVorgaben is cleared
    // afterwards, so tests count only their own.
    ASSERT_EQ(IniPfadDlg(&ui, &ort), 1);
    ui.iniVorgaben.clear();
}

void Umgebung::TearDown() {
    std::error_code ec;
    // A test may have withdrawn rights on the directory; without them remove_all could not empty
    // it. Errors land in ec instead of throwing.
    std::filesystem::permissions(basis, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(basis, ec);
}

std::string Umgebung::skript(const std::string& name, const std::string& text) const {
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before it becomes executable.
    std::ofstream(pfad(name)) << "#!/bin/sh\n" << text << "\n";
    std::filesystem::permissions(pfad(name), std::filesystem::perms::owner_all);
    return pfad(name);
}

std::vector<uint8_t> LiesDatei(const std::string& pfad) {
    // A file that cannot be opened gives an empty vector, just like an empty file.
    std::ifstream f(pfad, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

void SchreibeDatei(const std::string& pfad, const std::vector<uint8_t>& daten) {
    std::ofstream f(pfad, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(daten.data()),
            static_cast<std::streamsize>(daten.size()));
}

} // namespace klav::test
