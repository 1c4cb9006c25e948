// The process layer with real programs: argument vector, environment, output, exit status,
// termination and the failures of a start.
#include "common/argumente.h"
#include "common/inifile.h"
#include "common/prozess.h"
#include "common/system.h"
#include "common/verzeichnisse.h"
#include "testumgebung.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>

namespace klav {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Fixture for the tests that start real programs. A request built by auftrag has only program and
// arguments set, so each test adds what it is about; sh runs a shell script to its end and hands
// back the result.
class ProzessTest : public test::Umgebung {
  protected:
    static ProzessAuftrag auftrag(const std::string& programm,
                                  const std::vector<std::string>& argumente) {
        ProzessAuftrag a;
        a.programm = programm;
        a.argumente = argumente;
        return a;
    }
    static ProzessErgebnis sh(const std::string& skript, AusgabeArt art = AusgabeArt::Getrennt) {
        ProzessAuftrag a = auftrag("/bin/sh", {"-c", skript});
        a.ausgabe = art;
        return FuehreAus(a);
    }
    // Used to compare open descriptors or threads before and after a step. The iterator's own
    // descriptor shows up in /proc/self/fd, but in every count alike, so a difference is still
    // exact.
    static std::size_t eintraege(const char* dir) {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
            ++n;
        return n;
    }
};

// One line per argument as the program received it.
std::string Zeilen(const std::vector<std::string>& argumente) {
    std::string s;
    for (const std::string& a : argumente)
        s += "[" + a + "]\n";
    return s;
}

TEST(Argumente, TeileParameter) {
    struct Fall {
        const char* text;
        std::vector<std::string> argumente;
    };
    // Quotes group and vanish without ending an argument, so a"b c"d becomes the single ab cd. An
    // empty pair is an argument of its own, an unclosed quote reaches to the end, and backslashes
    // and %2 pass through unchanged.
    const Fall faelle[] = {
        {"", {}},
        {"  a \t b  ", {"a", "b"}},
        {"-o \"mit blank\" x", {"-o", "mit blank", "x"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\" x", {"", "x"}},
        {"\"offen bis zum ende", {"offen bis zum ende"}},
        {"%2\\OS2TEX\\BIN -pi .;%2\\TEX", {"%2\\OS2TEX\\BIN", "-pi", ".;%2\\TEX"}},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(TeileParameter(f.text), f.argumente) << f.text;
}

TEST(Argumente, PlatzhalterInnerhalbDerArgumente) {
    struct Fall {
        const char* parameter;
        const char* datei;
        std::vector<std::string> argumente;
    };
    // A text without %1 gets the file name appended as its last argument; with %1 it goes to each
    // such place and is not appended. A blank in a replacement does not split: %1.dvi with "s t"
    // stays the one argument "s t.dvi". %2 alone does not count, so "f" still follows in the
    // fourth case.
    const Fall faelle[] = {
        {"", "a b.tex", {"a b.tex"}},
        {"-interaction=nonstopmode", "-x y", {"-interaction=nonstopmode", "-x y"}},
        {"-D 300 -o %1-%d.png %1.dvi", "s t", {"-D", "300", "-o", "s t-%d.png", "s t.dvi"}},
        {"-pf %2/bin \"-pi .:%2/tex\"", "f", {"-pf", "/t x/bin", "-pi .:/t x/tex", "f"}},
        {"%1 %2", "%2 und %1", {"%2 und %1", "/t x"}}, // a replacement is not searched again
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(ProgrammArgumente(f.parameter, f.datei, "/t x"), f.argumente) << f.parameter;
}

TEST_F(ProzessTest, ArgumentvektorGenauWieGegeben) {
    const std::vector<std::string> args =
        ProgrammArgumente("\"mit blank\" 'einfach' -o %1.dvi \"\"", "-name mit \"blank\"");
    ASSERT_EQ(args, (std::vector<std::string>{"mit blank", "'einfach'", "-o",
                                              "-name mit \"blank\".dvi", ""}));
    // printf repeats its format until the arguments are used up, so every argument gives one
    // bracketed line and the empty one shows as [].
    std::vector<std::string> mitFormat{"[%s]\n"};
    mitFormat.insert(mitFormat.end(), args.begin(), args.end());
    ProzessErgebnis e = FuehreAus(auftrag("printf", mitFormat));
    ASSERT_TRUE(e.Erfolg()) << e.fehlerausgabe;
    EXPECT_EQ(e.ausgabe, Zeilen(args));
    // argv[0] is the program as given, and no shell ever sees the arguments.
    e = FuehreAus(auftrag("/bin/sh", {"-c", "printf '[%s]\\n' \"$0\" \"$@\"", "$(nie)", "*", ";"}));
    // After -c and the script, the shell takes the next argument as $0 and the rest as $@, which
    // is why both are printed. The three come out literally because an expanded value is not
    // evaluated again.
    EXPECT_EQ(e.ausgabe, Zeilen({"$(nie)", "*", ";"}));
}

TEST_F(ProzessTest, UmgebungErsetztUndBibliothekspfadOhneLeeresElement) {
    ::setenv("KLAV_ALT", "geerbt", 1);
    ::setenv("KLAV_BLEIBT", "ja", 1);
    ::setenv("LD_LIBRARY_PATH", "/a::/b:", 1);
    VERZEICHNISSE v = VERZEICHNISSE::Standard();
    v.setPfad(VERZEICHNISSE::Bibliothek, "/opt/tex/lib");
    ASSERT_EQ(SchreibeIniVerzeichnisse(&ui, v), 1);
    // The call gets no directory, so it depends on the settings written just before; the second
    // half of the test repeats both steps in the same order.
    SetzeDllVerzeichnis(&ui);

    ProzessAuftrag a = auftrag("/usr/bin/env", {});
    // The name ends at the first equals sign: KLAV_ALT=neu=wert replaces the inherited value with
    // neu=wert.
    a.umgebung = ProgrammUmgebung({"KLAV_ALT=neu=wert", "KLAV_NEU=x y"});
    ProzessErgebnis e = FuehreAus(a);
    ASSERT_TRUE(e.Erfolg()) << e.fehlerausgabe;
    std::istringstream in(e.ausgabe);
    std::vector<std::string> zeilen;
    for (std::string z; std::getline(in, z);)
        zeilen.push_back(z);
    // Whole lines are counted rather than searched for, so an inherited entry left beside its
    // replacement is noticed, as is an entry that appears twice.
    auto zahl = [&](const std::string& z) { return std::count(zeilen.begin(), zeilen.end(), z); };
    EXPECT_EQ(zahl("KLAV_ALT=neu=wert"), 1);
    EXPECT_EQ(zahl("KLAV_ALT=geerbt"), 0);
    EXPECT_EQ(zahl("KLAV_NEU=x y"), 1);
    EXPECT_EQ(zahl("KLAV_BLEIBT=ja"), 1);
    EXPECT_EQ(zahl("HOME=" + basis + "/home"), 1);
    // The configured directory goes in front, and the two empty elements of /a::/b: are dropped.
    // The dynamic loader would read an empty element as the working directory.
    EXPECT_EQ(zahl("LD_LIBRARY_PATH=/opt/tex/lib:/a:/b"), 1) << e.ausgabe;
    EXPECT_STREQ(std::getenv("LD_LIBRARY_PATH"), "/a::/b:"); // this process is left alone

    // Without a library directory an inherited list loses its empty elements, an empty one
    // goes away.
    v.setPfad(VERZEICHNISSE::Bibliothek, "");
    ASSERT_EQ(SchreibeIniVerzeichnisse(&ui, v), 1);
    SetzeDllVerzeichnis(&ui);
    EXPECT_EQ(HoleVariable(ProgrammUmgebung(), "LD_LIBRARY_PATH"), "/a:/b");
    ::setenv("LD_LIBRARY_PATH", "::", 1);
    // A list of nothing but empty elements leaves no value, and the variable must then be missing
    // rather than empty. rfind from position 0 tests the prefix only: 0 means the entry begins
    // with the name.
    for (const std::string& eintrag : ProgrammUmgebung())
        EXPECT_NE(eintrag.rfind("LD_LIBRARY_PATH=", 0), 0u) << eintrag;
    EXPECT_TRUE(ui.meldungen.empty());
}

TEST_F(ProzessTest, ProgrammAusDemPfadDerUmgebung) {
    fs::create_directory(pfad("bin"));
    skript("bin/klav-probe", "echo gefunden");
    ProzessAuftrag a = auftrag("klav-probe", {});
    // The bare name is looked up in the PATH of the request, past a directory that does not have
    // it.
    SetzeVariable(a.umgebung, "PATH=/nirgends:" + pfad("bin"));
    EXPECT_EQ(FuehreAus(a).ausgabe, "gefunden\n");
    // An empty element would mean the working directory: it is not searched.
    a.verzeichnis = pfad("bin");
    // klav-probe does lie in the working directory now, so a lookup there would succeed. ENOENT
    // therefore shows that the empty elements before the first and after the last colon were both
    // skipped.
    SetzeVariable(a.umgebung, "PATH=:/nirgends:");
    ProzessErgebnis e = FuehreAus(a);
    EXPECT_EQ(e.art, ProzessErgebnis::NichtGestartet);
    EXPECT_EQ(e.startFehler, ENOENT);
}

TEST_F(ProzessTest, AusgabeGetrenntZusammenVerworfen) {
    const std::string skript = "echo aus; echo fehler >&2";
    ProzessErgebnis e = sh(skript);
    EXPECT_EQ(e.ausgabe, "aus\n");
    EXPECT_EQ(e.fehlerausgabe, "fehler\n");
    e = sh(skript, AusgabeArt::Zusammen);
    EXPECT_EQ(e.ausgabe, "aus\nfehler\n");
    EXPECT_EQ(e.fehlerausgabe, "");
    e = sh(skript, AusgabeArt::Verwerfen);
    EXPECT_TRUE(e.Erfolg());
    EXPECT_EQ(e.ausgabe + e.fehlerausgabe, "");
    // Nothing to read from: stdin is /dev/null.
    EXPECT_EQ(sh("cat; echo ende").ausgabe, "ende\n");
}

TEST_F(ProzessTest, EingabeAusDemRohr) {
    // read takes the first line and cat copies the rest until its input ends, so "ende" can appear
    // only after the pipe has been closed.
    ProzessAuftrag a = auftrag("/bin/sh", {"-c", "read zeile; echo \"[$zeile]\"; cat; echo ende"});
    a.eingabeRohr = true;
    Prozess p(a);
    ASSERT_TRUE(p.Gestartet());
    // The program waits for its line: nothing has ended before it is written.
    EXPECT_FALSE(p.Warte(50ms));
    EXPECT_TRUE(p.Schreibe("erste Zeile\n"));
    // This is more than a Linux pipe holds by default, so the write has to go on in parts while
    // cat's output is being read at the same time; otherwise the two sides would block each other.
    EXPECT_TRUE(p.Schreibe(std::string(200000, 'x')));
    // Without this cat would wait for more input and the unlimited Warte below would not return.
    p.SchliesseEingabe();
    EXPECT_FALSE(p.Schreibe("zu spaet"));
    const ProzessErgebnis& e = p.Warte();
    EXPECT_TRUE(e.Erfolg());
    EXPECT_EQ(e.ausgabe, "[erste Zeile]\n" + std::string(200000, 'x') + "ende\n");
    // Without the pipe there is nothing to write to.
    Prozess ohne(auftrag("/bin/true", {}));
    EXPECT_FALSE(ohne.Schreibe("x"));
}

TEST_F(ProzessTest, SchreibenAnEinBeendetesProgrammOhneSigpipe) {
    ProzessAuftrag a = auftrag("/bin/true", {});
    a.eingabeRohr = true;
    Prozess p(a);
    // Waiting first makes sure that the reader has gone; a write to a program still starting up
    // could simply land in the pipe's buffer and succeed.
    ASSERT_TRUE(p.Warte().Erfolg());
    // The reader is gone: the write fails and this test program lives on (SIGPIPE would
    // end it), with no signal left pending.
    EXPECT_FALSE(p.Schreibe(std::string(100000, 'x')));
    sigset_t wartend;
    sigemptyset(&wartend);
    // sigpending reports signals that are blocked and waiting. A SIGPIPE held back during the
    // write and not consumed would show here and strike once unblocked.
    ASSERT_EQ(::sigpending(&wartend), 0);
    EXPECT_FALSE(sigismember(&wartend, SIGPIPE));
    // A waiting reader is ended with its object: stdin closed, terminated, reaped.
    const std::size_t fds = eintraege("/proc/self/fd");
    pid_t pid;
    {
        ProzessAuftrag w = auftrag("cat", {});
        w.eingabeRohr = true;
        Prozess katze(w);
        ASSERT_TRUE(katze.Gestartet());
        pid = katze.Pid();
    }
    // With WNOHANG, 0 would mean that the child still runs, and its pid that it was left as a
    // zombie. Only -1 with ECHILD says that it has already been reaped.
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    EXPECT_EQ(eintraege("/proc/self/fd"), fds);
}

TEST_F(ProzessTest, GrosseAusgabeAufBeidenStroemenOhneStillstand) {
    // All of stderr comes first: a reader that waited on stdout alone would hang.
    ProzessErgebnis e = sh("head -c 6000000 /dev/zero >&2; head -c 5000000 /dev/zero; echo x");
    ASSERT_TRUE(e.Erfolg());
    EXPECT_EQ(e.fehlerausgabe.size(), 6000000u);
    // 5000000 zero bytes and the two of "x" with its newline. The output must be kept by length,
    // since a C string would end at the first byte.
    EXPECT_EQ(e.ausgabe.size(), 5000002u);
    EXPECT_EQ(e.ausgabe.substr(5000000), "x\n");
    EXPECT_FALSE(e.abgeschnitten);

    ProzessAuftrag a = auftrag("head", {"-c", "3000000", "/dev/zero"});
    a.grenze = 1000; // read to the end all the same, so the program is never blocked
    e = FuehreAus(a);
    EXPECT_TRUE(e.Erfolg());
    EXPECT_EQ(e.ausgabe.size(), 1000u);
    EXPECT_TRUE(e.abgeschnitten);
}

TEST_F(ProzessTest, Endestatus) {
    struct Fall {
        const char* skript;
        ProzessErgebnis::Art art;
        int status;
        int signal;
    };
    // $$ is the shell's own process number, so the last two scripts end themselves by a signal.
    // status is -1 then, and signal is 0 after a normal exit. abgebrochen stays false because the
    // end was not asked for through Beende.
    const Fall faelle[] = {
        {"exit 0", ProzessErgebnis::Beendet, 0, 0},
        {"exit 3", ProzessErgebnis::Beendet, 3, 0},
        {"kill -KILL $$", ProzessErgebnis::Signal, -1, SIGKILL},
        {"kill -USR1 $$", ProzessErgebnis::Signal, -1, SIGUSR1},
    };
    for (const Fall& f : faelle) {
        ProzessErgebnis e = sh(f.skript);
        EXPECT_EQ(e.art, f.art) << f.skript;
        EXPECT_EQ(e.status, f.status) << f.skript;
        EXPECT_EQ(e.signal, f.signal) << f.skript;
        EXPECT_FALSE(e.abgebrochen) << f.skript;
        EXPECT_EQ(e.Erfolg(), f.status == 0) << f.skript;
    }
}

TEST_F(ProzessTest, EndeMeldungAufDemLeseThread) {
    // -2 is neither the expected 3 nor the -1 of an end by signal, so a notice that did not run
    // would be seen. Both variables stand before p and so outlive it, as the callback writes to
    // them by reference.
    std::atomic<int> status{-2};
    std::thread::id meldender;
    Prozess p(auftrag("/bin/sh", {"-c", "echo da; exit 3"}), [&](const ProzessErgebnis& e) {
        meldender = std::this_thread::get_id();
        status = e.status;
    });
    ASSERT_TRUE(p.Gestartet());
    EXPECT_GT(p.Pid(), 0);
    const ProzessErgebnis& e = p.Warte();
    EXPECT_EQ(e.status, 3);
    EXPECT_EQ(e.ausgabe, "da\n");
    EXPECT_FALSE(p.Laeuft());
    p = Prozess(); // joins the reading thread, after which the notice has run
    // Both variables are read only after the join, which also orders the write to the plain
    // meldender before the read here. The checks on e come earlier because e is a reference
    // obtained from p, which has now been replaced.
    EXPECT_EQ(status, 3);
    EXPECT_NE(meldender, std::this_thread::get_id());
}

TEST_F(ProzessTest, BeendeEinenLangenLauf) {
    Prozess p(auftrag("sleep", {"60"}));
    ASSERT_TRUE(p.Gestartet());
    EXPECT_FALSE(p.Warte(50ms));
    EXPECT_TRUE(p.Laeuft());
    const auto start = std::chrono::steady_clock::now();
    p.Beende();
    const ProzessErgebnis& e = p.Warte();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
    EXPECT_EQ(e.art, ProzessErgebnis::Signal);
    EXPECT_EQ(e.signal, SIGTERM);
    EXPECT_TRUE(e.abgebrochen);

    // A program that ignores SIGTERM, with a child of its own, is killed after the grace
    // period.
    Prozess stur(auftrag("/bin/sh", {"-c", "trap '' TERM; sleep 60; echo nie"}));
    // The wait also gives the shell time to set its trap; a SIGTERM arriving before that would end
    // it at once and the signal below would not be SIGKILL.
    ASSERT_FALSE(stur.Warte(50ms));
    stur.Beende(100ms);
    EXPECT_EQ(stur.Warte().signal, SIGKILL);
    // An ignored signal stays ignored in a started child, so SIGTERM ends neither the shell nor
    // its sleep. Had only the sleep been killed, the shell would have gone on to print "nie".
    EXPECT_EQ(stur.Warte().ausgabe, "");

    std::atomic<bool> abbrechen{false};
    std::thread spaeter([&] {
        std::this_thread::sleep_for(50ms);
        abbrechen = true;
    });
    // FuehreAus blocks this thread, so the flag has to be set from another one.
    ProzessErgebnis f = FuehreAus(auftrag("sleep", {"60"}), &abbrechen);
    spaeter.join();
    EXPECT_TRUE(f.abgebrochen);
    EXPECT_EQ(f.signal, SIGTERM);
}

TEST_F(ProzessTest, ZerstoerenLaesstNichtsZurueck) {
    // A thread sanitizer starts a helper thread of its own with the first thread.
    ASSERT_TRUE(FuehreAus(auftrag("/bin/true", {})).Erfolg());
    // Counted after a complete first run, so that what the process sets up only once is already in
    // the numbers.
    const std::size_t fds = eintraege("/proc/self/fd"), threads = eintraege("/proc/self/task");
    pid_t pid;
    {
        Prozess p(auftrag("sleep", {"60"}));
        ASSERT_TRUE(p.Gestartet());
        pid = p.Pid();
        EXPECT_GT(eintraege("/proc/self/task"), threads);
    }
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1); // reaped: no zombie
    EXPECT_EQ(errno, ECHILD);
    EXPECT_EQ(eintraege("/proc/self/fd"), fds);
    EXPECT_EQ(eintraege("/proc/self/task"), threads);
    // Moving hands the running program on; the moved-from object is empty.
    Prozess a(auftrag("/bin/sh", {"-c", "exit 4"}));
    Prozess b(std::move(a));
    EXPECT_FALSE(a.Gestartet()); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(b.Warte().status, 4);
}

TEST_F(ProzessTest, StartFehlerOhneAbsturz) {
    skript("nicht-ausfuehrbar", "exit 0");
    // With no execute bit left at all the kernel refuses the start even to root, so EACCES is
    // expected whoever runs the tests.
    fs::permissions(pfad("nicht-ausfuehrbar"), fs::perms::owner_read | fs::perms::owner_write);
    struct Fall {
        std::string programm;
        std::string verzeichnis;
        int fehler;
    };
    // A name with a slash is taken as a path, a bare one is searched for. In the last case the
    // program exists and the ENOENT comes from the working directory, so the number alone does not
    // tell which of the two is missing.
    const Fall faelle[] = {
        {"/gibt/es/nicht", "", ENOENT},
        {"klav-gibt-es-nicht", "", ENOENT},
        {"", "", ENOENT},
        {pfad("nicht-ausfuehrbar"), "", EACCES},
        {"/bin/true", pfad("fehlt"), ENOENT},
    };
    const std::size_t fds = eintraege("/proc/self/fd");
    for (const Fall& f : faelle) {
        ProzessAuftrag a = auftrag(f.programm, {});
        a.verzeichnis = f.verzeichnis;
        Prozess p(a, [](const ProzessErgebnis&) { ADD_FAILURE() << "no end notice"; });
        EXPECT_FALSE(p.Gestartet()) << f.programm;
        EXPECT_FALSE(p.Laeuft()) << f.programm;
        // After a failed start Beende must do nothing, and Warte must return at once with the same
        // result however often it is asked.
        p.Beende();
        EXPECT_EQ(p.Warte().art, ProzessErgebnis::NichtGestartet) << f.programm;
        EXPECT_EQ(p.Warte().startFehler, f.fehler) << f.programm;
        EXPECT_FALSE(p.Warte().Erfolg());
    }
    // Every failed start has to close the pipes it opened; one descriptor left per case would show
    // as five here.
    EXPECT_EQ(eintraege("/proc/self/fd"), fds);
}

TEST_F(ProzessTest, Arbeitsverzeichnis) {
    fs::create_directory(pfad("hier drin"));
    skript("hier drin/zeige", "pwd -P; echo \"$1\"");
    ProzessAuftrag a = auftrag("./zeige", {"a b"}); // relative to the working directory
    a.verzeichnis = pfad("hier drin");
    ProzessErgebnis e = FuehreAus(a);
    ASSERT_TRUE(e.Erfolg()) << e.startFehler << e.fehlerausgabe;
    // pwd -P prints the path with symbolic links resolved, so the expected one is made canonical
    // too; a temporary directory reached through a link would differ otherwise.
    EXPECT_EQ(e.ausgabe, fs::canonical(pfad("hier drin")).string() + "\na b\n");
    // Without a directory the program starts in this process's.
    EXPECT_EQ(FuehreAus(auftrag("/bin/pwd", {"-P"})).ausgabe,
              fs::canonical(fs::current_path()).string() + "\n");
}

} // namespace
} // namespace klav
