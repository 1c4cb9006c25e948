/*
 * Loads the settings behind the options notebook into one OptionenBuch, keeps dependent fields in
 * step while the pages edit it, and writes everything back on closing. A page reports a directory
 * change through VerzeichnisEingabe and passes the returned message to Frische, which renews what
 * depends on it. The TeX environment text is either generated from the settings or read from the
 * user's file, and customEnvOn decides which.
 */
#include "shell/optionenbuch.h"

#include "common/inifile.h"
#include "common/prozess.h"
#include "common/system.h"
#include "common/texte.h"
#include "common/textids.h"
#include "shell/erstaufruf.h"
#include "typeset/optionenseiten.h"
#include "typeset/programmsaetze.h"

#include <cstdio>

namespace klav {

namespace {

void ladeBenutzerUmgebung(Oberflaeche* ui, OptionenBuch& b) {
    const UmgebungGelesen g = LeseUmgebungsText(ui, b.musicTeX.envFilePath(), b.umgebung);
    // A file that is there but not shown is never replaced by the empty field.
    b.umgebungSchreiben = g == UmgebungGelesen::Ja || g == UmgebungGelesen::Fehlt;
}

// Fills the text anew from its current source and sets umgebungSchreiben to match. A generated
// text may always be written, a user's file only if it was read or is missing.
void zeigeUmgebung(Oberflaeche* ui, OptionenBuch& b) {
    if (b.musicTeX.customEnvOn() == 0) {
        b.umgebung = ErzeugeUmgebung(b.musicTeX, b.verzeichnisse);
        b.umgebungSchreiben = true;
    } else {
        ladeBenutzerUmgebung(ui, b);
    }
}

} // namespace

OptionenBuch OeffneOptionenBuch(Oberflaeche* ui) {
    OptionenBuch b;
    HoleIniVerzeichnisse(ui, b.verzeichnisse);
    HoleIniLayout(ui, b.layout);
    HoleIniNotenAbstand(ui, b.abstand);
    HoleIniSysteme(ui, b.systeme);
    // Needs the TeX directory, so the directories are read before this. The defaults must come
    // before HoleIniMusicTeX, which works on the object they fill.
    b.musicTeX = MUSICTEX::Standard(b.verzeichnisse.texFilesDir());
    HoleIniMusicTeX(ui, b.musicTeX);
    HoleIniKanaele(ui, b.kanaele);
    HoleIniDynamik(ui, b.dynamik);
    HoleIniMIDIImport(ui, b.midiImport);
    HoleIniPausen(ui, b.pausen);
    HoleIniPauseAbspielen(ui, b.pauseAbspielen);
    HoleIniKlangdatei(ui, b.klangdatei);
    HoleIniSichern(ui, b.sichern);
    HoleIniRTMidi(ui, b.rtMidi);
    // The pages edit these copies; SchliesseOptionenBuch puts them back into musicTeX.
    for (int i = 0; i < MUSICTEX::Anzahl; ++i)
        b.programme[static_cast<std::size_t>(i)] = b.musicTeX.programm(i);
    zeigeUmgebung(ui, b);
    return b;
}

int SchliesseOptionenBuch(Oberflaeche* ui, OptionenBuch& b) {
    // Must come first, because both the environment text and the profile are written from
    // musicTeX.
    for (int i = 0; i < MUSICTEX::Anzahl; ++i)
        b.musicTeX.setProgramm(i, b.programme[static_cast<std::size_t>(i)]);
    if (b.umgebungSchreiben) {
        if (b.musicTeX.customEnvOn() == 0) {
            // The pages have only now stored the Klavaro and library directories, which
            // the generated text names as well.
            zeigeUmgebung(ui, b);
            ErzeugeStandardVerzeichnis(b.verzeichnisse, VERZEICHNISSE::TexDateien);
        }
        SchreibeUmgebungsText(ui, b.musicTeX.envFilePath(), b.umgebung);
    }
    // The environment file is already written at this point, so a result of 0 does not mean that
    // nothing was stored.
    auto profil = OeffneIni(ui);
    if (!profil) return 0;
    IniDatei* p = profil.get();
    int ok = SchreibeIniVerzeichnisse(ui, b.verzeichnisse, p);
    // Unlike &&, the &= still calls every writer after one has returned 0, so one failing section
    // does not keep the others from being written, yet the result stays 0.
    ok &= SchreibeIniLayout(ui, b.layout, p);
    ok &= SchreibeIniNotenAbstand(ui, b.abstand, p);
    ok &= SchreibeIniSysteme(ui, b.systeme, p);
    ok &= SchreibeIniMusicTeX(ui, b.musicTeX, p);
    ok &= SchreibeIniKanaele(ui, b.kanaele, p);
    ok &= SchreibeIniDynamik(ui, b.dynamik, p);
    ok &= SchreibeIniMIDIImport(ui, b.midiImport, p);
    ok &= SchreibeIniPausen(ui, b.pausen, p);
    ok &= SchreibeIniPauseAbspielen(ui, b.pauseAbspielen, p);
    ok &= SchreibeIniKlangdatei(ui, b.klangdatei, p);
    ok &= SchreibeIniSichern(ui, b.sichern, p);
    ok &= SchreibeIniRTMidi(ui, b.rtMidi, p);
    SchliesseIni(std::move(profil));
    SetzeDllVerzeichnis(ui);
    return ok;
}

// Stores the path before returning, so that Frische works with the new one. For any other index
// nothing is stored and 0 means there is nothing to renew.
int VerzeichnisEingabe(VERZEICHNISSE& v, int index, const std::string& text) {
    if (index == VERZEICHNISSE::TexDateien) {
        v.setPfad(index, text);
        return FrischeUmgebung;
    }
    if (index == VERZEICHNISSE::TexSystem) {
        v.setPfad(index, text);
        return FrischeProgramme;
    }
    return 0;
}

// FrischeProgramme covers both steps, the program entries and then the environment text;
// FrischeUmgebung covers the text alone.
void Frische(OptionenBuch& b, int nachricht) {
    if (nachricht == FrischeProgramme)
        for (PROG_PAR& p : b.programme)
            SetzeTeXProgramme(p, b.verzeichnisse);
    // A user's own text is left untouched. The same condition makes the null ui possible, since
    // zeigeUmgebung uses ui only when it reads the user's file.
    if ((nachricht == FrischeProgramme || nachricht == FrischeUmgebung) &&
        b.musicTeX.customEnvOn() == 0)
        zeigeUmgebung(nullptr, b);
}

void SetzeBenutzerUmgebung(Oberflaeche* ui, OptionenBuch& b, bool an) {
    b.musicTeX.setCustomEnvOn(an ? 1 : 0);
    zeigeUmgebung(ui, b);
}

void SetzeUmgebungsDatei(Oberflaeche* ui, OptionenBuch& b, const std::string& pfad) {
    // The path counts only for a user's own environment; with a generated one the call changes
    // nothing.
    if (b.musicTeX.customEnvOn() == 0) return;
    b.musicTeX.setEnvFilePath(pfad);
    ladeBenutzerUmgebung(ui, b);
}

const std::array<OptionenZeile, OptionenZeilenAnzahl>& OptionenZeilen() {
    // The array's size is fixed by OptionenZeilenAnzahl: a surplus row does not compile, but a
    // missing one would silently leave an empty row at the end.
    static const std::array<OptionenZeile, OptionenZeilenAnzahl> zeilen{{
        {531, true, 8000},   {533, true, 6000},   {0, false, 6001},   {535, false, 8117},
        {536, false, 8101},  {537, false, 8101},  {538, false, 8101}, {539, false, 8102},
        {540, false, 8102},  {545, false, 8101},  {546, false, 8101}, {534, true, 6100},
        {548, true, 2000},   {549, false, 5100},  {547, false, 5000}, {550, true, 13050},
        {551, false, 13100}, {552, false, 13150}, {554, true, 7150},  {16002, true, 16001},
        {553, true, 12250},  {555, true, 14000},
    }};
    return zeilen;
}

// Programs occupy consecutive rows in the order of their index, so inserting a row among them
// breaks this sum.
int ProgrammZeile(int programm) {
    return ErsteProgrammZeile + programm;
}

bool OeffnetAufAnsehen(Oberflaeche* ui) {
    // A profile that cannot be opened counts as no first start.
    return PruefeErstaufruf(ui) == Erstaufruf::Ja;
}

// Returns an empty string when both programs are executable below the TeX directory's bin.
std::string FehlendesTexLive(const VERZEICHNISSE& v) {
    struct Teil {
        const char* programm;
        const char* paket;
    };
    const Teil teile[] = {{"latex", "texlive-latex-base"}, {"musixflx", "texlive-music"}};
    std::string fehlt, pakete;
    for (const Teil& t : teile) {
        if (IstAusfuehrbar(v.texSystemDir() + "/bin/" + t.programm)) continue;
        fehlt += (fehlt.empty() ? "" : ", ") + std::string(t.programm);
        pakete += (pakete.empty() ? "" : " ") + std::string(t.paket);
    }
    if (fehlt.empty()) return {};
    // MusiXTeX's fonts come with the recommended fonts.
    pakete += " texlive-fonts-recommended";
    std::string text = Text(txt::TexLiveFehlt);
    // Each pass fills the first "%s" still left: the programs, then the packages twice. With only
    // musixflx missing these are "musixflx" and "texlive-music texlive-fonts-recommended". A text
    // with fewer placeholders is accepted.
    for (const std::string* teil : {&fehlt, &pakete, &pakete}) {
        const std::size_t stelle = text.find("%s");
        if (stelle != std::string::npos) text.replace(stelle, 2, *teil);
    }
    return text;
}

} // namespace klav
