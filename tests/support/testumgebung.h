// Test fixtures: a private home and configuration directory per test, and an
// interface that records what the core would show the user.
#pragma once

#include "common/oberflaeche.h"
#include "editors/notenblock.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace klav::test {

struct Meldung {
    int id;
    std::string text;
    Symbol symbol;
    Knoepfe knoepfe;
};

class Aufzeichner : public Oberflaeche {
  public:
    Antwort Nachricht(int textId, const std::string& text, Symbol symbol, Knoepfe knoepfe) override;
    void StarteTimer(int id, unsigned long ms) override { timer[id] = ms; }
    void StoppeTimer(int id) override { timer.erase(id); }
    void SetzeFensterTitel(const std::string& t) override { titel = t; }
    std::optional<std::string> FrageIniPfad(const std::string& vorgabe) override;
    void SetzeRecallMenu(const RECALL& liste) override;
    int SichernAlsDialog(KVD& dok) override;
    void SchliesseFenster(Fenster f, bool mitOk) override { geschlossen.push_back({f, mitOk}); }

    std::vector<int> ids() const;
    int anzahl(int id) const;

    std::vector<Meldung> meldungen;
    std::deque<Antwort> antworten;                   // next answers; default: the first button
    std::deque<std::optional<std::string>> iniPfade; // answers of the profile dialog
    std::vector<std::string> iniVorgaben;            // what the dialog was started with
    std::map<int, unsigned long> timer;
    std::string titel;
    std::vector<std::string> recallMenu;
    std::optional<std::string> sichernAlsPfad; // the name the save-as dialog gives
    std::vector<std::pair<Fenster, bool>> geschlossen;
};

using SpeicherAblage = SpeicherZwischenablage;

// Gives each test its own HOME and XDG_CONFIG_HOME, with the profile directory
// recorded, so no dialog is needed.
class Umgebung : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    std::string pfad(const std::string& name) const { return basis + "/" + name; }
    std::string profilVerzeichnis() const { return basis + "/home/Klavaro"; }
    // A shell script name (below the test's directory) with text as its body, made
    // executable; its path.
    std::string skript(const std::string& name, const std::string& text) const;

    std::string basis;
    Aufzeichner ui;
};

std::vector<uint8_t> LiesDatei(const std::string& pfad);
// How often was stands in text (overlapping occurrences counted).
inline int Zaehle(const std::string& text, const std::string& was) {
    int n = 0;
    for (auto p = text.find(was); p != std::string::npos; p = text.find(was, p + 1))
        ++n;
    return n;
}
void SchreibeDatei(const std::string& pfad, const std::vector<uint8_t>& daten);

} // namespace klav::test
