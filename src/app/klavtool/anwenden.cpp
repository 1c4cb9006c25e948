/*
 * Runs one score tool on a document without a window. Anwenden reads the whole command line first,
 * then has Ziele check the file names, loads the document, marks the chosen voices in an AUSGABE
 * job, runs the tool on that job and saves under the -o name. Calls rejected while reading
 * arguments end with 2 before the document is loaded; later failures end with 1. OhneFenster
 * passes the tools' messages to the one Konsole, whose message count decides the exit status even
 * after a successful save.
 */
#include "anwenden.h"
#include "midi/importeinstellungen.h"

#include "konsole.h"
#include "ziele.h"

#include "common/bearbeit.h"
#include "common/einstellungen.h"
#include "common/inifile.h"
#include "common/texte.h"
#include "editors/notenblock.h"
#include "score/klangeinstellungen.h"
#include "score/kvd.h"
#include "score/lader.h"
#include "tools/pausen.h"
#include "tools/teilen.h"
#include "tools/transponieren.h"
#include "tools/werkzeugbefehle.h"
#include "workspace/ausgabe.h"
#include "workspace/schnappschuss.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace klav {

namespace {

// Returns the exit status for a wrong call, so a caller can leave with return falsch(...).
int falsch(const char* grund) {
    std::fprintf(stderr,
                 "klavtool apply: %s\n"
                 "Aufruf: klavtool apply DATEI.KVD -o AUS.KVD WERKZEUG [--movement S [--voice V]]\n"
                 "  WERKZEUG: --octave N | --transpose N [--no-key] | --bars | --delete-bars |\n"
                 "            --rests | --spacing | --split TON --higher|--lower "
                 "[--split-out DATEI.KVD]\n",
                 grund);
    return 2;
}

// The whole text must be a decimal number between tief and hoch, both included: for -12..12, "-12"
// passes, while "13", "5x" and "" fail. A number too large for long is clamped by strtol and then
// fails the small ranges used here. wert is overwritten even on failure, so callers must not go on
// with it.
bool Zahl(const char* text, long tief, long hoch, long& wert) {
    char* ende = nullptr;
    wert = std::strtol(text, &ende, 10);
    return ende != text && *ende == '\0' && wert >= tief && wert <= hoch;
}

// Messages to the console; tool runs without a window.
class OhneFenster : public Oberflaeche {
  public:
    explicit OhneFenster(Konsole& k) : konsole_(k) {}
    Antwort Nachricht(int id, const std::string& text, Symbol s, Knoepfe k) override {
        return konsole_.Nachricht(id, text, s, k);
    }
    std::optional<std::string> FrageIniPfad(const std::string& vorgabe) override {
        return konsole_.FrageIniPfad(vorgabe);
    }
    // The work runs at once on the calling thread's console interface; passing this keeps its
    // messages in the same count.
    bool ZeigeBearbeitung(Bearbeiten& lauf, bool) override {
        return BearbeiteOhneDialog(lauf, this);
    }

  private:
    // Not owned: the Konsole must outlive this object.
    Konsole& konsole_;
};

using Ablage = SpeicherZwischenablage;

// Builds a new document with one movement and one voice, both index 0, puts the notes there and
// saves it. Returns 0 when either cannot be created, otherwise the result of SichernAls; the
// caller takes only 1 as success.
int SichereTeil(Konsole& konsole, const std::vector<NOTE>& noten, const std::string& datei) {
    KVD teil(&konsole);
    if (teil.NeuerSatz(&konsole, 0) != 1 || teil.NeueStimme(&konsole, 0, 0) != 1) return 0;
    teil.SetzeNoten(0, 0, noten);
    return teil.SichernAls(&konsole, datei, HoleSicherungsKopie(&konsole));
}

} // namespace

int Anwenden(int argc, char** argv, Konsole& konsole) {
    std::string ein, aus, werkzeug, teilAus;
    // For satz and stimme, -1 means no restriction. Both count from 0 here, unlike the 1-based
    // numbers of the list command.
    long wert = 0, satz = -1, stimme = -1;
    bool ohneTonart = false;
    // Stays empty until --higher or --lower is given, so a missing direction can be told from
    // --lower. If both appear, the last one counts.
    std::optional<bool> hoehere;
    int teilTon = -1;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        // Advances i past the value, so the loop does not read it again as an option; null when
        // the arguments are used up.
        auto naechstes = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        // A second tool is refused even if it repeats the first, because wert and teilTon hold the
        // value of one tool only.
        auto setzeWerkzeug = [&](const std::string& w) {
            if (!werkzeug.empty()) return false;
            werkzeug = w;
            return true;
        };
        if (a == "-o") {
            const char* d = naechstes();
            if (!d) return falsch("-o ohne Datei");
            aus = d;
        } else if (a == "--octave" || a == "--transpose") {
            const char* n = naechstes();
            long grenze = a == "--octave" ? 15 : 12;
            if (!setzeWerkzeug(a)) return falsch("nur ein Werkzeug je Aufruf");
            if (!n || !Zahl(n, -grenze, grenze, wert)) return falsch("Zahl außerhalb der Grenzen");
        } else if (a == "--no-key") {
            ohneTonart = true;
        } else if (a == "--bars" || a == "--delete-bars" || a == "--rests" || a == "--spacing") {
            if (!setzeWerkzeug(a)) return falsch("nur ein Werkzeug je Aufruf");
        } else if (a == "--split") {
            const char* t = naechstes();
            if (!setzeWerkzeug(a)) return falsch("nur ein Werkzeug je Aufruf");
            teilTon = t ? TeilenTonIndex(t) : -1;
            if (teilTon < 0) return falsch("unbekannter Ton (Namen wie c1, CIS2, fis)");
        } else if (a == "--higher" || a == "--lower") {
            hoehere = a == "--higher";
        } else if (a == "--split-out") {
            const char* d = naechstes();
            if (!d) return falsch("--split-out ohne Datei");
            teilAus = d;
        } else if (a == "--movement" || a == "--voice") {
            const char* n = naechstes();
            // The conditional yields a reference to satz or stimme, so Zahl writes straight into
            // the right variable. The upper limit 254 matches the bound v < 255 of the marking
            // loop below.
            if (!n || !Zahl(n, 0, 254, a == "--movement" ? satz : stimme))
                return falsch("Satz und Stimme: 0 bis 254");
        } else if (ein.empty() && a.size() > 0 && a[0] != '-') {
            // Only the first argument without a leading dash is the input; a second one, or an
            // empty one, ends as unknown.
            ein = a;
        } else {
            return falsch(("unbekannte Angabe " + a).c_str());
        }
    }
    // Checked after the loop because the options may come in any order.
    if (ein.empty() || aus.empty() || werkzeug.empty()) return falsch("Datei, -o und ein Werkzeug");
    if (stimme >= 0 && satz < 0) return falsch("--voice nur mit --movement");
    if (werkzeug == "--split" && !hoehere) return falsch("--split braucht --higher oder --lower");
    // All names, including the optional --split-out file, are registered before the check, so a
    // refused name stops the run before loading or writing.
    Ziele ziele;
    ziele.Eingabe(ein);
    ziele.KvdAusgabe(konsole, aus);
    if (!teilAus.empty()) ziele.KvdAusgabe(konsole, teilAus);
    if (!ziele.Pruefe(konsole)) return 1;

    OhneFenster ui(konsole);
    KVD dok(&konsole, HoleIniVorgaben(&konsole));
    Lade_KVD2(dok, &konsole, ein);
    // The load is judged by the message count, so a message from reading the defaults stops the
    // run here too.
    if (konsole.meldungen()) return 1;
    AUSGABE job;
    job.document = &dok;
    job.window = &ui;
    // Without --movement every voice within the bound is marked; --movement 1 marks all of
    // movement 1, and --movement 1 --voice 2 only marks[1][2]. A number the document does not have
    // marks nothing.
    for (int s = 0; s < dok.HoleSatzAnzahl(); ++s)
        for (int v = 0; v < dok.HoleStimmenAnzahl(s) && v < 255; ++v)
            job.marks[s][v] = (satz < 0 || s == satz) && (stimme < 0 || v == stimme);

    // The tools run on a snapshot leave this true; a message from them shows only in the final
    // count, after the save.
    bool fertig = true;
    if (werkzeug == "--octave" || werkzeug == "--transpose" || werkzeug == "--split") {
        if (!WerkzeugBereit(&job, &ui)) return 1;
        // The cast loses nothing, since Zahl has limited wert to at most 15 either way.
        job.parameter = werkzeug == "--split" ? teilTon : static_cast<int32_t>(wert);
        dok.SetzeVeraendert();
        if (werkzeug == "--octave") {
            AufSchnappschuss(
                job, [&](Schnappschuss& bild) { OktaveThread(bild, job.parameter, {}, &ui); });
        } else if (werkzeug == "--transpose") {
            AufSchnappschuss(job, [&](Schnappschuss& bild) {
                TransponiereThread(bild, job.parameter, !ohneTonart, {}, &ui);
            });
        } else {
            // TeilenThread gets this clipboard, and the note block read from it afterwards goes to
            // the --split-out file. If that save fails, fertig stops the main document from being
            // saved; without --split-out the block is dropped.
            Ablage ablage;
            AufSchnappschuss(job, [&](Schnappschuss& bild) {
                TeilenThread(bild, job.parameter, *hoehere, {}, &ui, &ablage);
            });
            if (!teilAus.empty() && SichereTeil(konsole, LeseNotenBlock(&ablage), teilAus) != 1)
                fertig = false;
        }
    } else if (werkzeug == "--bars") {
        fertig = TaktstricheAusrechnen(&job, &ui);
    } else if (werkzeug == "--delete-bars") {
        fertig = TaktstricheLoeschen(&job, &ui);
    } else if (werkzeug == "--spacing") {
        fertig = NotenAbstaendeKorrigierenBefehl(&job, &ui);
    } else if (werkzeug == "--rests") {
        // Starts from the standard values, so a setting that HoleIniPausen leaves alone still has
        // a value.
        MIDIIMPORT erlaubt = MIDIIMPORT::Standard();
        HoleIniPausen(&ui, erlaubt);
        fertig = PausenAusrechnen(&job, &ui, HoleZulaessigePausen(erlaubt));
    }
    if (!fertig) return 1;
    if (dok.SichernAls(&konsole, aus, HoleSicherungsKopie(&konsole)) != 1) return 1;
    return konsole.meldungen() ? 1 : 0;
}

} // namespace klav
