// Started programs: an argument vector and a complete environment built before the start,
// posix_spawn (never a shell), the output through pipes, the input from /dev/null or a
// pipe, an end notice with the exit status, and termination.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace klav {

// This process's environment with the entries set on top (name=value replaces that
// variable) and LD_LIBRARY_PATH led by the library directory (MitDllVerzeichnis), with no
// empty element; an LD_LIBRARY_PATH that ends up empty is left out.
std::vector<std::string> ProgrammUmgebung(const std::vector<std::string>& darueber = {});
// Sets name=value in an environment vector: replaces that variable or appends it; an
// entry without a name is appended as it stands.
void SetzeVariable(std::vector<std::string>& umgebung, const std::string& eintrag);
// The value of a variable in an environment vector, "" when it is not set.
std::string HoleVariable(const std::vector<std::string>& umgebung, const std::string& name);

// Whether a program would start: an executable regular file, a name without "/" found on
// the PATH of umgebung as the start looks it up.
bool IstAusfuehrbar(const std::string& programm,
                    const std::vector<std::string>& umgebung = ProgrammUmgebung());
// The file the start would run for programm (looked up as IstAusfuehrbar does); "" when
// there is none.
std::string ProgrammDatei(const std::string& programm, const std::vector<std::string>& umgebung);

enum class AusgabeArt {
    Getrennt,  // stdout and stderr collected separately
    Zusammen,  // stderr into the same pipe as stdout
    Verwerfen, // both to /dev/null
};

struct ProzessAuftrag {
    // A name without "/" is searched in the PATH of umgebung (empty and relative elements
    // are skipped); a relative path with "/" counts from verzeichnis.
    std::string programm;
    // argv[1..]; argv[0] is programm as given.
    std::vector<std::string> argumente;
    // The complete environment of the program.
    std::vector<std::string> umgebung = ProgrammUmgebung();
    // Working directory; "" keeps this process's.
    std::string verzeichnis;
    AusgabeArt ausgabe = AusgabeArt::Getrennt;
    // Standard input from a pipe written with Prozess::Schreibe (else /dev/null).
    bool eingabeRohr = false;
    // Collected bytes per stream; beyond this the output is still read but dropped.
    std::size_t grenze = std::size_t(64) << 20;
    // Called on the reading thread with every piece of output as it arrives (fehler: from
    // stderr), before the end notice; it sees all output, also beyond grenze.
    std::function<void(const char* daten, std::size_t anzahl, bool fehler)> beiAusgabe;
};

struct ProzessErgebnis {
    enum Art { NichtGestartet, Beendet, Signal };
    Art art = NichtGestartet;
    int status = -1;          // exit status when Beendet
    int signal = 0;           // the signal when Signal
    int startFehler = 0;      // errno when NichtGestartet
    bool abgebrochen = false; // Beende() was asked before the end
    bool abgeschnitten = false;
    std::string ausgabe; // stdout (with stderr when merged)
    std::string fehlerausgabe;

    bool Erfolg() const { return art == Beendet && status == 0; }
};

// One started program. Its output is read on a thread of its own until the program ends;
// then the end notice runs on that thread. Destroying a running process terminates it and
// waits for its end: no zombie, no open descriptor, no thread is left behind.
class Prozess {
  public:
    using EndeMeldung = std::function<void(const ProzessErgebnis&)>;
    static constexpr std::chrono::milliseconds StandardFrist{2000};

    Prozess();
    // Starts at once; Gestartet() tells whether it ran. beimEnde is called on the reading
    // thread once the program has ended (not when the start failed); it may destroy this
    // object, whose thread is then let go.
    explicit Prozess(const ProzessAuftrag& auftrag, EndeMeldung beimEnde = {});
    ~Prozess();
    Prozess(Prozess&&) noexcept;
    Prozess& operator=(Prozess&&) noexcept;
    Prozess(const Prozess&) = delete;
    Prozess& operator=(const Prozess&) = delete;

    bool Gestartet() const;
    pid_t Pid() const;
    bool Laeuft() const;
    // SIGTERM to the program's process group now, SIGKILL when it has not ended after
    // frist; returns at once.
    void Beende(std::chrono::milliseconds frist = StandardFrist);
    // Waits for the end; the result stays valid while the object lives.
    const ProzessErgebnis& Warte();
    // Waits at most dauer; true when the program has ended.
    bool Warte(std::chrono::milliseconds dauer);
    // Writes all of daten to the program's standard input (eingabeRohr); false when there
    // is no pipe or the program no longer reads it (never SIGPIPE). May block while the
    // program does not read. Schreibe and SchliesseEingabe belong to the owner's thread.
    bool Schreibe(std::string_view daten);
    // Closes the program's standard input: it reads the end of the file there.
    void SchliesseEingabe();
    // Lets the program run on by itself: this object forgets it, neither terminates it nor
    // waits for it; its end notice and output callback still run while this process lives.
    void Loese();

  private:
    struct Zustand;
    void aufraeumen();
    std::shared_ptr<Zustand> zustand_;
};

// Runs a program to its end and returns its status and output; when abbrechen becomes
// true the program is terminated.
ProzessErgebnis FuehreAus(const ProzessAuftrag& auftrag,
                          const std::atomic<bool>* abbrechen = nullptr);
// The same with the cancel asked of a function (polled every few milliseconds).
ProzessErgebnis FuehreAus(const ProzessAuftrag& auftrag, const std::function<bool()>& abbrechen);

// Hands this process over to a program given by its path: the same process id,
// descriptors, signals and environment, so its exit status is this process's. Returns
// only when that failed, with errno.
int WechsleZu(const std::string& programm, const std::vector<std::string>& argumente);

} // namespace klav
