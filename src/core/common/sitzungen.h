// Every program started from a program record, by handle: text programs with their output
// shown to the user, graphical programs on their own, and the end of each reported.
#pragma once

#include "common/prozess.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace klav {

// 0 means "not started".
using ProgrammHandle = std::uint64_t;
// The end of a started program, on the program's reading thread.
using ProgrammEndeMeldung = std::function<void(ProgrammHandle, const ProzessErgebnis&)>;

// What the user sees of a text program (the output window). Begonnen runs on the starting
// thread before any output; Ausgabe and Beendet on the program's reading thread. None of
// them may wait for another thread (hand work over, do not wait for it).
class SitzungsAnzeige {
  public:
    virtual ~SitzungsAnzeige() = default;
    virtual void Begonnen(ProgrammHandle h, const std::string& titel) = 0;
    virtual void Ausgabe(ProgrammHandle h, const std::string& text, bool fehler) = 0;
    virtual void Beendet(ProgrammHandle h, const ProzessErgebnis& e) = 0;
};

class Sitzungen {
  public:
    // The one list of the process; it lives until the process ends.
    static Sitzungen& Alle();

    // Sets (or with null removes) the display of text programs; waits until no call of
    // the previous one is running.
    void SetzeAnzeige(SitzungsAnzeige* anzeige);

    // Starts a program: mitAnzeige shows its output in the display, else it runs on its own
    // with its output dropped. beimEnde is called once when it has ended. 0 when the start
    // failed; startFehler then tells why (errno).
    ProgrammHandle Starte(ProzessAuftrag auftrag, bool mitAnzeige, const std::string& titel,
                          ProgrammEndeMeldung beimEnde, int* startFehler = nullptr);
    bool Laeuft(ProgrammHandle h);
    // Asks a running program to end (and kills it when it does not).
    void Beende(ProgrammHandle h);
    // Waits at most dauer for its end and its notices; true when it has ended (or is
    // unknown).
    bool Warte(ProgrammHandle h, std::chrono::milliseconds dauer);
    std::size_t Laufende();
    // When the editor ends: text programs are ended and waited for, graphical ones go on
    // by themselves; no end is reported any more.
    void BeendeAlle();

  private:
    struct Eintrag {
        Prozess prozess;
        bool mitAnzeige = false;
        bool beendet = false; // its notices are on their way
        ProgrammEndeMeldung beimEnde;
    };
    Sitzungen() = default;
    void beendet(ProgrammHandle h, const ProzessErgebnis& e);

    std::mutex anzeigeSperre_; // held while the display is called
    SitzungsAnzeige* anzeige_ = nullptr;
    std::mutex sperre_;
    std::condition_variable endeSignal_;
    std::map<ProgrammHandle, std::shared_ptr<Eintrag>> eintraege_;
    ProgrammHandle naechster_ = 1;
    bool ende_ = false;
};

} // namespace klav
