#include "typeset/erzeugen.h"

#include "common/bearbeit.h"
#include "common/inifile.h"
#include "common/pfad.h"
#include "common/sicheresschreiben.h"
#include "common/texte.h"
#include "common/verzeichnisse.h"
#include "score/kvd.h"
#include "typeset/texdokument.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>

namespace klav {

namespace {

// The generator's tables are shared by the whole process: one TeX file at a time.
std::mutex& Sperre() {
    static std::mutex m;
    return m;
}

// Messages of a run under the progress dialog go through the dialog.
int Fehler(const AUSGABE* a, Bearbeiten* lauf, int id) {
    if (lauf)
        lauf->Melde(a->window, id, Symbol::Fehler, Knoepfe::Abbruch);
    else
        Melde(a->window, id, Symbol::Fehler, Knoepfe::Abbruch);
    return 0;
}

bool KopiereDatei(const std::string& von, const std::string& nach) {
    std::ifstream ein(von, std::ios::binary);
    std::ofstream aus(nach, std::ios::binary | std::ios::trunc);
    if (!ein || !aus) return false;
    aus << ein.rdbuf();
    aus.flush();
    return static_cast<bool>(aus) && !ein.bad();
}

// Copies the old file back up to its "\end{document}" line; false when a file failed.
bool UebernimmAltenText(const std::string& kopie, SichereDatei& aus) {
    std::ifstream ein(kopie, std::ios::binary);
    if (!ein) return false;
    std::string zeile;
    while (std::getline(ein, zeile)) {
        if (zeile.find("\\end") != std::string::npos &&
            zeile.find("{document}") != std::string::npos)
            break;
        if (!ein.eof()) zeile += '\n';
        if (!aus.Schreibe(zeile.data(), zeile.size())) return false;
    }
    return !ein.bad();
}

int Erzeuge(AUSGABE* a, Bearbeiten* lauf) {
    KVD* dok = a->document;
    if (!dok) return 0;
    const std::string name = TexDateiName(*a);
    VERZEICHNISSE v = VERZEICHNISSE::Standard();
    HoleIniVerzeichnisse(a->window, v);
    ErzeugeStandardVerzeichnis(v, VERZEICHNISSE::TexDateien);

    auto L = std::make_unique<TexLauf>();
    L->layout = dok->EffektivesLayout();
    // The new file takes the old one's place only once it is complete, so a full disk
    // or a failure leaves the old file as it was; an append run reads it meanwhile.
    SichereDatei datei(EchteZieldatei(name));
    bool anhaengen = false;
    if (AnhaengeModus(*a)) {
        std::ifstream probe(name, std::ios::binary);
        anhaengen = static_cast<bool>(probe);
    }
    if (anhaengen) {
        ErzeugeStandardVerzeichnis(v, VERZEICHNISSE::Temp);
        std::string kopie = v.tempDir();
        kopie += "/erzeugen.tmp";
        const bool ok =
            KopiereDatei(name, kopie) && datei.Oeffne() && UebernimmAltenText(kopie, datei);
        std::remove(kopie.c_str());
        if (!ok) return Fehler(a, lauf, txt::TexDateiOeffnen);
        L->aus += "\\pagebreak\n\n";
    } else {
        if (!datei.Oeffne()) return Fehler(a, lauf, txt::TexDateiOeffnen);
        SchreibePraeambel(*L);
    }
    L->datei = &datei;

    const STUECK& stueck = dok->piece;
    if (lauf) lauf->SetzeTexte(stueck.title(), stueck.composer(), "");
    SchreibeTitel(*L, stueck);
    for (short s = HoleErsteSatzNummer(a); s != -1; s = HoleNaechsteSatzNummer(a, s)) {
        SatzAuftrag auftrag;
        auftrag.satz = s;
        for (short st = HoleLetzteStimmenNummer(a, s); st != -1;
             st = HoleVorigeStimmenNummer(a, s, st))
            auftrag.stimmen.insert(auftrag.stimmen.begin(), st);
        auftrag.uniformSize = EinheitlicheGroesse(*a);
        auftrag.weitererSatz = NaechsterSatz(a, s) != 0;
        if (lauf) lauf->SetzeTexte(stueck.title(), stueck.composer(), dok->HoleSatz(s)->title());
        SchreibeSatz(*L, *dok, auftrag);
    }
    L->aus += "\\end{document}\n";
    L->Spuele();
    const bool fehler = L->schreibFehler || datei.Abschliessen() != Abschluss::Ok;
    return fehler ? Fehler(a, lauf, txt::TexDateiSchreiben) : 1;
}

} // namespace

bool AnhaengeModus(const AUSGABE& a) {
    return (static_cast<uint32_t>(a.parameter) & 0xFFu) != 0;
}

bool EinheitlicheGroesse(const AUSGABE& a) {
    return ((static_cast<uint32_t>(a.parameter) >> 8) & 0xFFu) != 0;
}

void SetzeAnhaengeModus(AUSGABE& a, bool an) {
    uint32_t p = static_cast<uint32_t>(a.parameter) & ~0xFFu;
    a.parameter = static_cast<int32_t>(p | (an ? 1u : 0u));
}

void SetzeEinheitlicheGroesse(AUSGABE& a, bool an) {
    uint32_t p = static_cast<uint32_t>(a.parameter) & ~0xFF00u;
    a.parameter = static_cast<int32_t>(p | (an ? 0x100u : 0u));
}

std::string TexDateiName(const AUSGABE& a) {
    std::string basis = !a.fileName.empty() ? a.fileName : a.document ? a.document->texBase() : "";
    return basis + ".tex";
}

int ErzeugeTeX(AUSGABE* a, Bearbeiten* lauf) {
    std::lock_guard<std::mutex> sperre(Sperre());
    return Erzeuge(a, lauf);
}

void EinzelstimmenErzeugen(AUSGABE* a, Bearbeiten* lauf) {
    std::lock_guard<std::mutex> sperre(Sperre());
    KVD* dok = a->document;
    if (!dok) return;
    int stimmen = 0;
    for (int s = 0; s < dok->HoleSatzAnzahl(); ++s)
        stimmen = std::max(stimmen, static_cast<int>(dok->HoleStimmenAnzahl(s)));
    SetzeAnhaengeModus(*a, false);
    for (int v = 0; v < stimmen; ++v) {
        for (auto& zeile : a->marks)
            zeile.fill(0);
        for (auto& zeile : a->marks)
            zeile[static_cast<std::size_t>(v)] = 1;
        Erzeuge(a, lauf);
        SetzeAnhaengeModus(*a, true);
    }
}

bool ErzeugenArbeiter(Bearbeiten& b) {
    auto* a = static_cast<AUSGABE*>(b.data);
    if (a && a->document) {
        b.SetzeTexte(a->document->piece.title(), a->document->piece.composer(), "");
        if (a->mode)
            ErzeugeTeX(a, &b);
        else
            EinzelstimmenErzeugen(a, &b);
    }
    b.Fortschritt(100);
    return true;
}

} // namespace klav
