/*
 * Starts programs with posix_spawn, collects their output on one reading thread per program and
 * reports the end through a condition variable and a callback. A start finds the executable, makes
 * the pipes and a wake-up eventfd, spawns the child in its own process group and hands our ends to
 * the thread, which runs Zustand::lies until the child is reaped. The owning Prozess and the
 * thread share one Zustand, whose mutex guards the end flags and signalling the pid. Beende only
 * sends SIGTERM, sets a deadline and wakes the thread; SIGKILL and waitpid happen on the thread
 * alone.
 */
#include "common/prozess.h"

#include "common/system.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace klav {

namespace {

using Uhr = std::chrono::steady_clock;

// The "=" must follow the name directly: "PATH" matches "PATH=/bin" but neither "PATHEXT=x" nor a
// bare "PATH". The size test comes first so that the index stays inside the entry.
bool passtName(const std::string& eintrag, const std::string& name) {
    return eintrag.size() > name.size() && eintrag[name.size()] == '=' &&
           eintrag.compare(0, name.size(), name) == 0;
}

// Removes duplicates of the variable too, whereas SetzeVariable replaces just the first match.
void loescheVariable(std::vector<std::string>& umgebung, const std::string& name) {
    umgebung.erase(std::remove_if(umgebung.begin(), umgebung.end(),
                                  [&](const std::string& e) { return passtName(e, name); }),
                   umgebung.end());
}

// The executable to start: a name without "/" from the PATH of the program's environment.
// Empty and relative elements would depend on the working directory and are skipped.
std::string findeProgramm(const std::string& programm, const std::vector<std::string>& umgebung,
                          int& fehler) {
    if (programm.empty()) {
        fehler = ENOENT;
        return {};
    }
    // A path with "/" is returned unchecked; if it cannot be run, the error comes from the spawn
    // itself.
    if (programm.find('/') != std::string::npos) return programm;
    const bool gesetzt = std::any_of(umgebung.begin(), umgebung.end(),
                                     [](const std::string& e) { return passtName(e, "PATH"); });
    // The default path stands in only for a missing PATH. One that is set but empty yields no
    // directory and ends in ENOENT, which is why HoleVariable's "" alone would not be enough here.
    const std::string pfad = gesetzt ? HoleVariable(umgebung, "PATH") : "/bin:/usr/bin";
    fehler = ENOENT;
    std::size_t anfang = 0;
    while (anfang <= pfad.size()) {
        std::size_t ende = pfad.find(':', anfang);
        if (ende == std::string::npos) ende = pfad.size();
        const std::string dir = pfad.substr(anfang, ende - anfang);
        anfang = ende + 1;
        if (dir.empty() || dir[0] != '/') continue;
        const std::string kandidat = dir + "/" + programm;
        struct stat st;
        if (::stat(kandidat.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::access(kandidat.c_str(), X_OK) == 0) return kandidat;
        // Remembered across the remaining directories: a file found without execute permission is
        // reported as EACCES even if later directories have no such file, unless one of them has a
        // usable one.
        fehler = EACCES;
    }
    return {};
}

// Keeps our descriptors off 0, 1 and 2, which the child's dup2 calls overwrite.
int ueberStandard(int fd) {
    if (fd < 0 || fd > 2) return fd;
    // F_DUPFD_CLOEXEC takes the lowest free descriptor from 3 upwards and keeps it from leaking
    // through an exec. The old descriptor is closed even if this fails, and the caller then gets
    // -1.
    int neu = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    ::close(fd);
    return neu;
}

bool rohr(int fds[2]) {
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    fds[0] = ueberStandard(fds[0]);
    fds[1] = ueberStandard(fds[1]);
    if (fds[0] >= 0 && fds[1] >= 0) {
        ::fcntl(fds[0], F_SETFL, O_NONBLOCK); // only our end: the child's end stays blocking
        return true;
    }
    if (fds[0] >= 0) ::close(fds[0]);
    if (fds[1] >= 0) ::close(fds[1]);
    return false;
}

// Resetting to -1 makes a second call harmless and, in lies, takes the descriptor out of the next
// poll set.
void schliesse(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// The descriptor becomes readable when the child ends, so poll can wait for output and the end
// together. With -1, lies falls back to asking waitpid at short intervals.
int pidfdFuer(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

// Gives Warte something to refer to when a Prozess has no state; being static, it outlives the
// caller.
const ProzessErgebnis& leeresErgebnis() {
    static const ProzessErgebnis leer;
    return leer;
}

} // namespace

bool IstAusfuehrbar(const std::string& programm, const std::vector<std::string>& umgebung) {
    int fehler = 0;
    const std::string datei = findeProgramm(programm, umgebung, fehler);
    struct stat st;
    // The file is checked again because findeProgramm returns names with "/" without looking at
    // them.
    return !datei.empty() && ::stat(datei.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(datei.c_str(), X_OK) == 0;
}

std::string ProgrammDatei(const std::string& programm, const std::vector<std::string>& umgebung) {
    if (!IstAusfuehrbar(programm, umgebung)) return {};
    int fehler = 0;
    return findeProgramm(programm, umgebung, fehler);
}

std::vector<std::string> ProgrammUmgebung(const std::vector<std::string>& darueber) {
    std::vector<std::string> umgebung;
    for (char** e = environ; e && *e; ++e)
        umgebung.emplace_back(*e);
    for (const std::string& e : darueber)
        SetzeVariable(umgebung, e);
    // Computed after the entries of darueber are in place, so an LD_LIBRARY_PATH given there is
    // the one extended, not the inherited one.
    const std::string bib = MitDllVerzeichnis(HoleVariable(umgebung, "LD_LIBRARY_PATH"));
    if (bib.empty())
        loescheVariable(umgebung, "LD_LIBRARY_PATH");
    else
        SetzeVariable(umgebung, "LD_LIBRARY_PATH=" + bib);
    return umgebung;
}

void SetzeVariable(std::vector<std::string>& umgebung, const std::string& eintrag) {
    const std::size_t gleich = eintrag.find('=');
    // Split at the first "=", so "A=b=c" sets A to "b=c".
    const std::string name = eintrag.substr(0, gleich);
    if (gleich == std::string::npos || name.empty()) {
        umgebung.push_back(eintrag); // not a variable: kept as given, the program decides
        return;
    }
    for (std::string& e : umgebung)
        if (passtName(e, name)) {
            // Replacing the first match is enough for HoleVariable, which also reads the first;
            // later duplicates stay.
            e = eintrag;
            return;
        }
    umgebung.push_back(eintrag);
}

std::string HoleVariable(const std::vector<std::string>& umgebung, const std::string& name) {
    for (const std::string& e : umgebung)
        if (passtName(e, name)) return e.substr(name.size() + 1);
    return {};
}

// Held by the Prozess and by the reading thread through shared pointers, so it survives whichever
// lets go first.
struct Prozess::Zustand {
    std::mutex sperre;
    std::condition_variable endeSignal;
    pid_t pid = -1;
    // Set in the same locked section as the waitpid that reaps the child. From then on the system
    // may reuse the pid, so Beende must not signal it.
    bool geerntet = false;
    bool fertig = false;
    bool beendeVerlangt = false;
    // Makes SIGKILL a single shot and stops the expired deadline from turning each further poll
    // into a zero timeout.
    bool getoetet = false;
    Uhr::time_point killZeit;
    // An eventfd that interrupts the thread's poll.
    int weck = -1;
    int eingabe = -1; // our end of the program's stdin pipe
    std::size_t grenze = 0;
    ProzessErgebnis ergebnis;
    EndeMeldung beimEnde;
    std::function<void(const char*, std::size_t, bool)> beiAusgabe;
    std::thread leser;

    // Called with the lock held and the child not yet reaped, so pid is still ours.
    void signal(int sig) {
        // A negative pid addresses the whole process group, which reaches the program's children;
        // if that fails, the program alone is signalled.
        if (::kill(-pid, sig) != 0) ::kill(pid, sig);
    }
    // Without this the thread could sleep in a poll with no timeout and never notice a new
    // killZeit.
    void wecke() {
        const uint64_t eins = 1;
        [[maybe_unused]] ssize_t n = ::write(weck, &eins, sizeof eins);
    }
    static void lies(Zustand& z, int aus, int fehler, int pidfd);
};

// Runs on the reading thread and owns the three descriptors passed in. It loops over poll, output,
// deadline and waitpid until the child is reaped, then drains the pipes, publishes the end and
// calls the end notice.
void Prozess::Zustand::lies(Zustand& z, int aus, int fehler, int pidfd) {
    char puffer[65536];
    // Returns true only if bytes arrived. End of file or a real error closes the descriptor; EINTR
    // and EAGAIN leave it open for a later round.
    auto leseEinmal = [&](int& fd, std::string& ziel) {
        ssize_t n = ::read(fd, puffer, sizeof puffer);
        if (n > 0) {
            if (z.beiAusgabe)
                z.beiAusgabe(puffer, static_cast<std::size_t>(n),
                             &ziel == &z.ergebnis.fehlerausgabe);
            // With grenze 100, 90 bytes collected and 30 read, platz is 10: ten bytes are
            // appended, twenty dropped and abgeschnitten is set. Reading goes on regardless, since
            // a full pipe would block the program.
            const std::size_t platz = z.grenze > ziel.size() ? z.grenze - ziel.size() : 0;
            const std::size_t anzahl = std::min(platz, static_cast<std::size_t>(n));
            ziel.append(puffer, anzahl);
            if (anzahl < static_cast<std::size_t>(n)) z.ergebnis.abgeschnitten = true;
            return true;
        }
        if (n == 0 || (errno != EINTR && errno != EAGAIN)) schliesse(fd);
        return false;
    };
    for (;;) {
        pollfd fds[4];
        nfds_t anzahl = 0;
        auto dazu = [&](int fd) {
            if (fd >= 0) fds[anzahl++] = pollfd{fd, POLLIN, 0};
        };
        dazu(aus);
        dazu(fehler);
        dazu(pidfd);
        dazu(z.weck);
        // Without a pidfd nothing signals the child's end, so poll wakes every 20 ms to try
        // waitpid.
        int warten = pidfd < 0 ? 20 : -1;
        {
            std::lock_guard<std::mutex> l(z.sperre);
            if (z.beendeVerlangt && !z.getoetet) {
                auto rest =
                    std::chrono::duration_cast<std::chrono::milliseconds>(z.killZeit - Uhr::now());
                // The cast cuts off fractions, so 1.7 ms left becomes 1; adding one gives 2 and
                // avoids waking just before the deadline. A deadline already passed gives 0.
                int ms = static_cast<int>(std::max<long long>(0, rest.count() + 1));
                warten = warten < 0 ? ms : std::min(warten, ms);
            }
        }
        // A lasting poll error would otherwise make this loop spin.
        if (::poll(fds, anzahl, warten) < 0 && errno != EINTR)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        bool pruefen = pidfd < 0;
        for (nfds_t i = 0; i < anzahl; ++i) {
            if (!fds[i].revents) continue;
            if (fds[i].fd == aus)
                leseEinmal(aus, z.ergebnis.ausgabe);
            else if (fds[i].fd == fehler)
                leseEinmal(fehler, z.ergebnis.fehlerausgabe);
            else if (fds[i].fd == pidfd)
                pruefen = true;
            else {
                uint64_t wert;
                // Reading resets the eventfd's counter; left unread, it would make every following
                // poll return at once.
                [[maybe_unused]] ssize_t n = ::read(z.weck, &wert, sizeof wert);
            }
        }
        // Held from the kill through waitpid to setting geerntet, so neither this thread nor
        // Beende can signal a pid that has already been reaped.
        std::lock_guard<std::mutex> l(z.sperre);
        if (z.beendeVerlangt && !z.getoetet && Uhr::now() >= z.killZeit) {
            z.signal(SIGKILL);
            z.getoetet = true;
        }
        if (!pruefen) continue;
        int status = 0;
        pid_t r = ::waitpid(z.pid, &status, WNOHANG);
        if (r == z.pid) {
            z.geerntet = true;
            if (WIFEXITED(status)) {
                z.ergebnis.art = ProzessErgebnis::Beendet;
                z.ergebnis.status = WEXITSTATUS(status);
            } else {
                z.ergebnis.art = ProzessErgebnis::Signal;
                z.ergebnis.signal = WTERMSIG(status);
            }
            break;
        }
        if (r < 0 && errno != EINTR) { // reaped elsewhere: the status is lost
            z.geerntet = true;
            // The status keeps its initial -1, so Erfolg() is false although the program counts as
            // ended.
            z.ergebnis.art = ProzessErgebnis::Beendet;
            break;
        }
    }
    // What the program wrote before its end is still in the pipes. A descendant that keeps
    // them open does not hold up the end notice.
    for (int runde = 0; runde < 256 && (aus >= 0 || fehler >= 0); ++runde) {
        // Our pipe ends are non-blocking, so an empty pipe ends the loop instead of waiting for
        // its writers. The 256 rounds of 64 KiB cap this at 16 MiB per stream if a descendant
        // keeps writing.
        bool mehr = false;
        if (aus >= 0) mehr = leseEinmal(aus, z.ergebnis.ausgabe) || mehr;
        if (fehler >= 0) mehr = leseEinmal(fehler, z.ergebnis.fehlerausgabe) || mehr;
        if (!mehr) break;
    }
    schliesse(aus);
    schliesse(fehler);
    schliesse(pidfd);
    {
        std::lock_guard<std::mutex> l(z.sperre);
        // From fertig on the thread no longer changes ergebnis, so waiters can read it without the
        // lock. Closing weck under the lock keeps it from vanishing during a wecke from Beende.
        z.geerntet = true;
        z.fertig = true;
        schliesse(z.weck);
    }
    z.endeSignal.notify_all();
    // Called without the lock, so the notice may use or destroy the Prozess. Waiters are already
    // awake and may go on before it has returned.
    if (z.beimEnde) z.beimEnde(z.ergebnis);
}

Prozess::Prozess() = default;

Prozess::Prozess(const ProzessAuftrag& auftrag, EndeMeldung beimEnde)
    : zustand_(std::make_shared<Zustand>()) {
    Zustand& z = *zustand_;
    z.grenze = auftrag.grenze;
    z.fertig = true; // until the start has succeeded
    int fehlerNr = 0;
    const std::string pfad = findeProgramm(auftrag.programm, auftrag.umgebung, fehlerNr);
    if (pfad.empty()) {
        z.ergebnis.startFehler = fehlerNr;
        return;
    }
    int aus[2] = {-1, -1}, fehler[2] = {-1, -1}, ein[2] = {-1, -1};
    const bool getrennt = auftrag.ausgabe == AusgabeArt::Getrennt;
    const bool sammeln = auftrag.ausgabe != AusgabeArt::Verwerfen;
    if ((sammeln && !rohr(aus)) || (getrennt && !rohr(fehler)) ||
        (auftrag.eingabeRohr && !rohr(ein)) ||
        (z.weck = ueberStandard(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))) < 0) {
        z.ergebnis.startFehler = errno;
        for (int* fd : {&aus[0], &aus[1], &fehler[0], &fehler[1], &ein[0], &ein[1], &z.weck})
            schliesse(*fd);
        return;
    }
    // rohr made the reading end non-blocking for us; here the child reads it, and we
    // write blocking.
    if (ein[0] >= 0) {
        ::fcntl(ein[0], F_SETFL, 0);
        ::fcntl(ein[1], F_SETFL, 0);
    }

    // Everything the child needs is built here: between the spawn and the exec nothing
    // is allocated.
    std::vector<char*> argv{const_cast<char*>(auftrag.programm.c_str())};
    // The pointers borrow the strings of auftrag, which must stay unchanged until posix_spawn has
    // returned.
    for (const std::string& a : auftrag.argumente)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : auftrag.umgebung)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    // The directory change happens in the child before the exec, so a relative program path with
    // "/" is resolved from verzeichnis.
    if (!auftrag.verzeichnis.empty())
        posix_spawn_file_actions_addchdir_np(&aktionen, auftrag.verzeichnis.c_str());
    if (ein[0] >= 0)
        posix_spawn_file_actions_adddup2(&aktionen, ein[0], 0);
    else
        posix_spawn_file_actions_addopen(&aktionen, 0, "/dev/null", O_RDONLY, 0);
    if (sammeln) {
        // dup2 leaves the copy without close-on-exec. The sources all lie above 2 (ueberStandard),
        // so no copy overwrites one still needed.
        posix_spawn_file_actions_adddup2(&aktionen, aus[1], 1);
        posix_spawn_file_actions_adddup2(&aktionen, getrennt ? fehler[1] : aus[1], 2);
    } else {
        posix_spawn_file_actions_addopen(&aktionen, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&aktionen, 1, 2);
    }
    // Must follow the dup2 actions, since it closes their sources along with everything else from
    // 3 up.
    posix_spawn_file_actions_addclosefrom_np(&aktionen, 3);

    posix_spawnattr_t attribute;
    posix_spawnattr_init(&attribute);
    sigset_t leer, alle;
    sigemptyset(&leer);
    sigfillset(&alle);
    // These two signals cannot be given a disposition, so they are left out of the set. The others
    // go back to default and the mask is emptied, so the child inherits no ignored or blocked
    // signal from us.
    sigdelset(&alle, SIGKILL);
    sigdelset(&alle, SIGSTOP);
    posix_spawnattr_setsigmask(&attribute, &leer);
    posix_spawnattr_setsigdefault(&attribute, &alle);
    posix_spawnattr_setpgroup(&attribute, 0); // its own group, so Beende reaches its children
    posix_spawnattr_setflags(&attribute, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                             POSIX_SPAWN_SETPGROUP);

    pid_t pid = -1;
    const int rc =
        ::posix_spawn(&pid, pfad.c_str(), &aktionen, &attribute, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&aktionen);
    posix_spawnattr_destroy(&attribute);
    // Our copies of the child's ends have to go: while we held a writing end, the output pipe
    // would never report its end.
    schliesse(aus[1]);
    schliesse(fehler[1]);
    schliesse(ein[0]);
    if (rc != 0) {
        // posix_spawn returns the error number itself instead of setting errno.
        z.ergebnis.startFehler = rc;
        schliesse(aus[0]);
        schliesse(fehler[0]);
        schliesse(ein[1]);
        schliesse(z.weck);
        return;
    }
    // These fields need no lock, because the thread that shares them starts only below.
    z.eingabe = ein[1];
    z.pid = pid;
    z.fertig = false;
    z.beimEnde = std::move(beimEnde);
    z.beiAusgabe = auftrag.beiAusgabe;
    // The child cannot have been reaped by lies yet, so its pid is still valid here even if it has
    // already ended.
    const int pidfd = ueberStandard(pidfdFuer(pid));
    // This copy keeps the state alive for the thread after Loese or after the end notice has
    // destroyed the Prozess.
    std::shared_ptr<Zustand> halter = zustand_;
    z.leser = std::thread(
        [halter, a = aus[0], f = fehler[0], pidfd] { Zustand::lies(*halter, a, f, pidfd); });
}

Prozess::~Prozess() {
    aufraeumen();
}

Prozess::Prozess(Prozess&& anderer) noexcept : zustand_(std::move(anderer.zustand_)) {}

Prozess& Prozess::operator=(Prozess&& anderer) noexcept {
    if (this != &anderer) {
        // The program held so far is terminated and waited for before the other one is taken over.
        aufraeumen();
        zustand_ = std::move(anderer.zustand_);
    }
    return *this;
}

void Prozess::aufraeumen() {
    if (!zustand_) return;
    // Closing the input first lets a program waiting on it see the end of the file. Warte then
    // returns only once fertig is set; inside the end notice that is already so, and it does not
    // block.
    SchliesseEingabe();
    Beende();
    Warte();
    std::thread& leser = zustand_->leser;
    if (leser.joinable()) {
        // From inside the end notice the thread cannot join itself; it holds the state.
        if (leser.get_id() == std::this_thread::get_id())
            leser.detach();
        else
            leser.join();
    }
    zustand_.reset();
}

void Prozess::Loese() {
    if (!zustand_) return;
    SchliesseEingabe();
    // The reading thread holds the state until the program's end.
    if (zustand_->leser.joinable()) zustand_->leser.detach();
    zustand_.reset();
}

bool Prozess::Schreibe(std::string_view daten) {
    if (!zustand_) return false;
    // Only the owner closes the pipe (SchliesseEingabe, the end of this object), so the
    // descriptor stays ours without the lock, which a blocked write must not hold.
    const int fd = zustand_->eingabe;
    if (fd < 0) return false;
    // A reader that is gone must not end this process with SIGPIPE: the signal is blocked
    // on this thread while writing and a pending one is taken back before unblocking.
    sigset_t pipe, alt;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipe, &alt);
    bool ok = true;
    // A pipe may take only part of the data, so the rest is offered again until all is written;
    // empty daten succeeds without a write.
    for (std::size_t geschrieben = 0; geschrieben < daten.size();) {
        const ssize_t w = ::write(fd, daten.data() + geschrieben, daten.size() - geschrieben);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            ok = false;
            break;
        }
        geschrieben += static_cast<std::size_t>(w);
    }
    if (!ok && errno == EPIPE) {
        const timespec sofort{0, 0};
        // The zero timeout only collects a signal already pending and never waits for one.
        while (::sigtimedwait(&pipe, nullptr, &sofort) == SIGPIPE) {
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &alt, nullptr);
    return ok;
}

void Prozess::SchliesseEingabe() {
    if (!zustand_) return;
    std::lock_guard<std::mutex> l(zustand_->sperre);
    schliesse(zustand_->eingabe);
}

bool Prozess::Gestartet() const {
    return zustand_ && zustand_->pid > 0;
}

pid_t Prozess::Pid() const {
    return zustand_ ? zustand_->pid : -1;
}

bool Prozess::Laeuft() const {
    if (!zustand_) return false;
    std::lock_guard<std::mutex> l(zustand_->sperre);
    return !zustand_->fertig;
}

void Prozess::Beende(std::chrono::milliseconds frist) {
    if (!zustand_) return;
    Zustand& z = *zustand_;
    std::lock_guard<std::mutex> l(z.sperre);
    // Nothing to do if the start failed or the child is already reaped.
    if (z.pid <= 0 || z.geerntet) return;
    const auto zeit = Uhr::now() + frist;
    if (!z.beendeVerlangt) {
        z.beendeVerlangt = true;
        z.ergebnis.abgebrochen = true;
        z.killZeit = zeit;
        z.signal(SIGTERM);
    } else {
        // A repeated call can only bring the kill forward: after a frist of 2000 ms, a call 500 ms
        // later with 100 ms kills at 600 ms, while one with 5000 ms changes nothing. SIGTERM is
        // not sent again.
        z.killZeit = std::min(z.killZeit, zeit);
    }
    z.wecke();
}

const ProzessErgebnis& Prozess::Warte() {
    if (!zustand_) return leeresErgebnis();
    std::unique_lock<std::mutex> l(zustand_->sperre);
    // fertig is also true after a failed start, so this returns at once with startFehler in the
    // result.
    zustand_->endeSignal.wait(l, [&] { return zustand_->fertig; });
    return zustand_->ergebnis;
}

bool Prozess::Warte(std::chrono::milliseconds dauer) {
    // An object without a program counts as ended, which keeps polling loops from running forever.
    if (!zustand_) return true;
    std::unique_lock<std::mutex> l(zustand_->sperre);
    return zustand_->endeSignal.wait_for(l, dauer, [&] { return zustand_->fertig; });
}

ProzessErgebnis FuehreAus(const ProzessAuftrag& auftrag, const std::atomic<bool>* abbrechen) {
    // The empty function makes the other overload wait without polling.
    if (!abbrechen) return FuehreAus(auftrag, std::function<bool()>());
    return FuehreAus(auftrag, [abbrechen] { return abbrechen->load(); });
}

ProzessErgebnis FuehreAus(const ProzessAuftrag& auftrag, const std::function<bool()>& abbrechen) {
    Prozess p(auftrag);
    if (abbrechen)
        while (!p.Warte(std::chrono::milliseconds(20)))
            if (abbrechen()) p.Beende();
    // The result is copied out before p is destroyed.
    return p.Warte();
}

// execv searches no PATH, so programm has to be a path; it also becomes argv[0]. On success the
// call does not return.
int WechsleZu(const std::string& programm, const std::vector<std::string>& argumente) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(programm.c_str()));
    for (const std::string& a : argumente)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(programm.c_str(), argv.data());
    return errno;
}

} // namespace klav
