/*
 * Turns one call of klavtool render into a picture: lies fills a Bildauftrag from the arguments,
 * and Zeichne carries it out. Zeichne checks the file names first, then loads the document, sets
 * up the editor under a QGuiApplication, paints into a QImage and writes the PNG. A failing step
 * returns at once, so the target is touched only after the picture exists in full.
 */
#include "render.h"

#include "konsole.h"
#include "ziele.h"

#include "common/sicheresschreiben.h"
#include "editors/graphikeditor.h"
#include "editors/graphikeditorfenster.h"
#include "score/kvd.h"
#include "score/lader.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace klav {

namespace {

int falsch(const char* grund) {
    std::fprintf(stderr,
                 "klavtool render: %s\n"
                 "Aufruf: klavtool render DATEI.KVD -o AUS.png [--movement S] [--voice V] "
                 "[--rows N]\n"
                 "        [--columns Z] [--raster R] [--triplets] [--from GANZE[:TICKS]] "
                 "[--size BxH]\n",
                 grund);
    return 2;
}

// The whole text must be a number: an empty text leaves ende at its start, and "12a" leaves it at
// the a. A value too large for long is clamped by strtol and then fails the range. wert is written
// even when the answer is false, so the caller must drop it.
bool zahl(const char* text, long tief, long hoch, long& wert) {
    char* ende = nullptr;
    wert = std::strtol(text, &ende, 10);
    return ende != text && *ende == '\0' && wert >= tief && wert <= hoch;
}

struct Bildauftrag {
    const char* datei = nullptr;
    const char* aus = nullptr;
    // In zeilen, spalten and raster -1 means not given: Zeichne then leaves that setting of the
    // editor alone.
    long satz = 0, stimme = 0, zeilen = -1, spalten = -1, raster = -1;
    bool triolen = false;
    long ganze = 0, ticks = 0;
    long breite = 900, hoehe = 600;
};

// The arguments; the reason of a wrong call, or null.
const char* lies(int argc, char** argv, Bildauftrag& a) {
    if (argc < 3) return "Datei fehlt";
    a.datei = argv[2];
    for (int i = 3; i < argc; ++i) {
        const std::string o = argv[i];
        const bool wert = i + 1 < argc;
        const char* w = wert ? argv[i + 1] : "";
        // The one option without a value, so it comes before the test for one and may stand last.
        if (o == "--triplets") {
            a.triolen = true;
            continue;
        }
        if (!wert) return "Wert fehlt";
        ++i;
        if (o == "-o") {
            a.aus = w;
        } else if (o == "--movement") {
            if (!zahl(w, 0, 254, a.satz)) return "--movement 0..254";
        } else if (o == "--voice") {
            if (!zahl(w, 0, 254, a.stimme)) return "--voice 0..254";
        } else if (o == "--rows") {
            if (!zahl(w, 1, 255, a.zeilen)) return "--rows 1..255";
        } else if (o == "--columns") {
            if (!zahl(w, 3, 999, a.spalten)) return "--columns 3..999";
        } else if (o == "--raster") {
            // A power of two shares no bit with the number below it: 64 & 63 is 0, while 48 & 47
            // is 32 and is refused.
            if (!zahl(w, 2, 128, a.raster) || (a.raster & (a.raster - 1)))
                return "--raster 2, 4, 8, 16, 32, 64 oder 128";
        } else if (o == "--from") {
            std::string t = w;
            std::size_t doppel = t.find(':');
            // "3:96" gives whole 3 and 96 ticks; without a colon the substring is the whole text
            // and ticks stays as it was. "3:" is refused, as zahl takes no empty text.
            if (!zahl(t.substr(0, doppel).c_str(), 0, 1000000, a.ganze))
                return "--from GANZE[:TICKS]";
            if (doppel != std::string::npos && !zahl(t.substr(doppel + 1).c_str(), 0, 383, a.ticks))
                return "--from GANZE:TICKS mit TICKS 0..383";
        } else if (o == "--size") {
            std::string t = w;
            std::size_t x = t.find('x');
            if (x == std::string::npos || !zahl(t.substr(0, x).c_str(), 16, 8000, a.breite) ||
                !zahl(t.substr(x + 1).c_str(), 16, 8000, a.hoehe))
                return "--size BxH";
        } else {
            return "unbekannte Angabe";
        }
    }
    return a.aus ? nullptr : "-o AUS.png fehlt";
}

} // namespace

int Zeichne(int argc, char** argv, Konsole& konsole) {
    Bildauftrag a;
    if (const char* fehler = lies(argc, argv, a)) return falsch(fehler);
    Ziele ziele;
    ziele.Eingabe(a.datei);
    ziele.Ausgabe(a.aus);
    if (!ziele.Pruefe(konsole)) return 1;
    KVD dok(&konsole);
    Lade_KVD2(dok, &konsole, a.datei);
    if (konsole.meldungen()) return 1;
    if (!dok.HoleStimme(static_cast<int>(a.satz), static_cast<int>(a.stimme))) {
        std::fprintf(stderr, "klavtool render: Stimme %ld von Satz %ld gibt es nicht.\n", a.stimme,
                     a.satz);
        return 1;
    }
    // Offscreen: no display is needed for a picture.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps a reference to qargc, so it is declared before app and outlives it. The 1 shows Qt
    // the program name only, not the options of klavtool.
    int qargc = 1;
    QGuiApplication app(qargc, argv);

    GraphikEditor ed(&konsole);
    if (a.zeilen > 0) ed.einstellungen.setVisibleVoices(static_cast<int16_t>(a.zeilen));
    if (a.spalten > 0) ed.einstellungen.setColumns(static_cast<int16_t>(a.spalten));
    if (a.raster > 0) ed.einstellungen.setRaster(static_cast<uint16_t>(a.raster));
    if (a.triolen) ed.einstellungen.setTriplets(1);
    ed.einstellungen = Bereinigt(ed.einstellungen);
    if (!ed.LadeSymbole()) return 1;
    ed.Starte({&dok, static_cast<int>(a.satz), static_cast<int>(a.stimme)});
    ed.anzeige.scrollWhole = a.ganze;
    ed.anzeige.scrollTicks = a.ticks;
    QImage bild = MaleGraphikEditor(ed, static_cast<int>(a.breite), static_cast<int>(a.hoehe));
    // Beside the target first, as every other output: a failed write keeps the old picture.
    QByteArray png;
    QBuffer puffer(&png);
    puffer.open(QIODevice::WriteOnly);
    SichereDatei datei(EchteZieldatei(a.aus));
    // The || chain stops at the first failure, so the file is opened only when the PNG is complete
    // in memory. Without --force Ersetzen::Nie is passed, even though Pruefe has already looked
    // for an existing file.
    if (!bild.save(&puffer, "PNG") || !datei.Oeffne() ||
        !datei.Schreibe(png.constData(), static_cast<std::size_t>(png.size())) ||
        datei.Abschliessen(konsole.ersetzen() ? Ersetzen::Ja : Ersetzen::Nie) != Abschluss::Ok) {
        std::fprintf(stderr, "klavtool render: %s kann nicht geschrieben werden.\n", a.aus);
        return 1;
    }
    return 0;
}

} // namespace klav
