/*
 * Writes the TeX file of a whole piece, and for typeset runs the TeX programs on it to get the
 * PDF. Both commands load the document, build an AUSGABE from it, have Ziele check the names and
 * only then write. The check comes after loading here because names of files are derived from the
 * loaded piece. A message on the console counts as failure even when the step itself succeeded.
 */
#include "satz.h"

#include "konsole.h"
#include "ziele.h"

#include "common/inifile.h"
#include "common/verzeichnisse.h"
#include "score/kvd.h"
#include "score/lader.h"
#include "typeset/erzeugen.h"
#include "typeset/erzeugenwahl.h"
#include "typeset/programme.h"
#include "typeset/texkette.h"

#include <cstdio>
#include <string>

namespace klav {

namespace {

int Falsch() {
    std::fprintf(stderr, "Aufruf: klavtool tex DATEI.KVD [-o BASIS] [--parts] [--uniform] "
                         "[--append]\n        klavtool typeset DATEI.KVD [-o AUS.pdf]\n");
    return 2;
}

} // namespace

int KlavtoolTex(int argc, char** argv, Konsole& konsole) {
    if (argc < 3) return Falsch();
    std::string basis;
    bool stimmen = false, einheitlich = false, anhaengen = false;
    for (int i = 3; i < argc; ++i) {
        std::string arg = argv[i];
        // An -o without a value after it matches no branch and ends in the usage text.
        if (arg == "-o" && i + 1 < argc)
            basis = argv[++i];
        else if (arg == "--parts")
            stimmen = true;
        else if (arg == "--uniform")
            einheitlich = true;
        else if (arg == "--append")
            anhaengen = true;
        else
            return Falsch();
    }
    KVD dok(&konsole, HoleIniVorgaben(&konsole));
    Lade_KVD2(dok, &konsole, argv[2]);
    if (konsole.meldungen()) return 1;
    AUSGABE a = ErzeugenAuftragGanzesStueck(dok, &konsole);
    // Set before TexDateiName is asked, since the name that is checked comes from a.
    a.fileName = basis;
    SetzeAnhaengeModus(a, anhaengen);
    SetzeEinheitlicheGroesse(a, einheitlich);
    Ziele ziele;
    ziele.Eingabe(argv[2]);
    // --append adds to the file that is there; without -o the file is the TeX
    // directory's working file of the piece, written again at every typesetting.
    if (anhaengen || basis.empty())
        ziele.Nebenbei(TexDateiName(a));
    else
        ziele.Ausgabe(TexDateiName(a));
    if (!ziele.Pruefe(konsole)) return 1;
    // With --parts success is judged by the message count alone.
    if (stimmen) {
        a.mode = 0;
        EinzelstimmenErzeugen(&a);
    } else if (ErzeugeTeX(&a) != 1) {
        return 1;
    }
    return konsole.meldungen() ? 1 : 0;
}

int KlavtoolTypeset(int argc, char** argv, Konsole& konsole) {
    if (argc < 3) return Falsch();
    std::string pdf;
    for (int i = 3; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc)
            pdf = argv[++i];
        else
            return Falsch();
    }
    KVD dok(&konsole, HoleIniVorgaben(&konsole));
    Lade_KVD2(dok, &konsole, argv[2]);
    if (konsole.meldungen()) return 1;
    AUSGABE a = ErzeugenAuftragGanzesStueck(dok, &konsole);
    // The TeX file, and without -o the PDF beside it, are the TeX directory's working
    // files of the piece, written again at every typesetting.
    Ziele ziele;
    ziele.Eingabe(argv[2]);
    ziele.Nebenbei(TexDateiName(a));
    // An empty pdf is also what SetzeTexDatei gets below, so the name checked here must be the one
    // it then chooses.
    if (pdf.empty())
        ziele.Nebenbei(dok.texBase() + ".pdf");
    else
        ziele.Ausgabe(pdf);
    if (!ziele.Pruefe(konsole)) return 1;
    if (ErzeugeTeX(&a) != 1) return 1;
    // Defaults first, then the ini entries over them. The programs are built from v.texFilesDir(),
    // so v has to be complete before.
    VERZEICHNISSE v = VERZEICHNISSE::Standard();
    HoleIniVerzeichnisse(&konsole, v);
    MUSICTEX programme = MUSICTEX::Standard(v.texFilesDir());
    HoleIniMusicTeX(&konsole, programme);
    TexKettenErgebnis e = SetzeTexDatei(dok.texBase(), pdf, v, programme);
    if (!e.erfolg) {
        std::fprintf(stderr, "%s\n", e.fehler.c_str());
        return 1;
    }
    return konsole.meldungen() ? 1 : 0;
}

} // namespace klav
