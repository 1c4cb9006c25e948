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
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace klav {

namespace {

// The generator's tables are shared by the whole process: one TeX file at a time.
std::mutex& Sperre() {
    static std::mutex m;
    return m;
}

// Messages of a run under the progress dialog go through the dialog.
int Fehler(const TexAuftrag& t, Bearbeiten* lauf, int id) {
    if (lauf)
        lauf->Melde(t.ui, id, Symbol::Fehler, Knoepfe::Abbruch);
    else
        Melde(t.ui, id, Symbol::Fehler, Knoepfe::Abbruch);
    return 0;
}

void Warnung(const TexAuftrag& t, Bearbeiten* lauf, int id, const std::string& detail) {
    if (lauf)
        lauf->Melde(t.ui, id, Symbol::Warnung, Knoepfe::Ok, detail);
    else
        Melde(t.ui, id, Symbol::Warnung, Knoepfe::Ok, detail);
}

// The layout fields the preamble left out, named once after the file is written.
void MeldeUebergangen(const TexAuftrag& t, Bearbeiten* lauf, const std::string& ignoriert) {
    if (!ignoriert.empty()) Warnung(t, lauf, txt::LayoutIgnoriert, ignoriert);
}

// One message for the characters of the run that print as the substitute.
void MeldeErsetzte(const TexAuftrag& t, Bearbeiten* lauf, const TexSchriftbedarf& schriften,
                   const std::vector<TexSchrift>& geladen) {
    const std::string ersetzt = schriften.Ersetzte(geladen);
    if (!ersetzt.empty()) Warnung(t, lauf, txt::ZeichenErsetzt, ersetzt);
}

bool KopiereDatei(const std::string& von, const std::string& nach) {
    std::ifstream ein(von, std::ios::binary);
    std::ofstream aus(nach, std::ios::binary | std::ios::trunc);
    if (!ein || !aus) return false;
    aus << ein.rdbuf();
    aus.flush();
    return static_cast<bool>(aus) && !ein.bad();
}

// The line where an appended file's old text ends.
bool DokumentEnde(std::string_view zeile) {
    return zeile.find("\\end") != std::string_view::npos &&
           zeile.find("{document}") != std::string_view::npos;
}

// Copies the old file back up to its "\end{document}" line, and tells the encodings its
// preamble loads; false when a file failed.
bool UebernimmAltenText(const std::string& kopie, SichereDatei& aus,
                        std::vector<TexSchrift>& geladen) {
    std::ifstream ein(kopie, std::ios::binary);
    if (!ein) return false;
    std::string zeile;
    while (std::getline(ein, zeile)) {
        const std::vector<TexSchrift> schriften = FontencSchriften(zeile);
        if (!schriften.empty()) geladen = schriften;
        if (DokumentEnde(zeile)) break;
        if (!ein.eof()) zeile += '\n';
        if (!aus.Schreibe(zeile.data(), zeile.size())) return false;
    }
    return !ein.bad();
}

// The title block and the movements of auswahl from the job's snapshot.
void SchreibeStueck(TexLauf& L, const TexAuftrag& t, const Auswahl& auswahl, Bearbeiten* lauf) {
    const STUECK& stueck = t.bild.piece();
    if (lauf) lauf->SetzeTexte(stueck.title(), stueck.composer(), "");
    SchreibeTitel(L, stueck);
    for (std::size_t i = 0; i < auswahl.size(); ++i) {
        const BildSatz* bs = t.bild.HoleSatz(auswahl[i].satz);
        if (!bs) continue;
        SatzAuftrag auftrag;
        auftrag.satz = auswahl[i].satz;
        auftrag.stimmen = auswahl[i].stimmen;
        auftrag.uniformSize = t.einheitlich;
        auftrag.weitererSatz = i + 1 < auswahl.size();
        if (lauf) lauf->SetzeTexte(stueck.title(), stueck.composer(), bs->satz.title());
        SchreibeSatz(L, t.bild, auftrag);
    }
}

// The movements of auswahl, appended to the file when anhaengen. A new file's preamble
// loads the encodings schriften needs; geladen tells what the file's preamble loads.
int Erzeuge(const TexAuftrag& t, const Auswahl& auswahl, bool anhaengenGewuenscht, Bearbeiten* lauf,
            const TexSchriftbedarf& schriften, std::vector<TexSchrift>& geladen) {
    const std::string& name = t.datei;
    VERZEICHNISSE v = t.verzeichnisse;
    ErzeugeStandardVerzeichnis(v, VERZEICHNISSE::TexDateien);

    auto L = std::make_unique<TexLauf>();
    L->layout = t.bild.layout();
    // The new file takes the old one's place only once it is complete, so a full disk
    // or a failure leaves the old file as it was; an append run reads it meanwhile.
    SichereDatei datei(EchteZieldatei(name));
    bool anhaengen = false;
    std::string ignoriert; // layout fields left out of the preamble
    if (anhaengenGewuenscht) {
        std::ifstream probe(name, std::ios::binary);
        anhaengen = static_cast<bool>(probe);
    }
    if (anhaengen) {
        ErzeugeStandardVerzeichnis(v, VERZEICHNISSE::Temp);
        std::string kopie = v.tempDir();
        kopie += "/erzeugen.tmp";
        geladen.clear();
        const bool ok = KopiereDatei(name, kopie) && datei.Oeffne() &&
                        UebernimmAltenText(kopie, datei, geladen);
        std::remove(kopie.c_str());
        if (!ok) return Fehler(t, lauf, txt::TexDateiOeffnen);
        L->aus += "\\pagebreak\n\n";
    } else {
        if (!datei.Oeffne()) return Fehler(t, lauf, txt::TexDateiOeffnen);
        ignoriert = SchreibePraeambel(*L, schriften);
        geladen = schriften.Schriften();
    }
    std::size_t geschrieben = 0; // of this run's text, after an appended file's old text
    L->schreibe = [&datei, &geschrieben](const char* d, std::size_t n) {
        geschrieben += n;
        return datei.Schreibe(d, n);
    };
    L->stellenMarken = t.stellenMarken;
    // dvipdfmx keeps destinations nothing links to only when told so on the first page.
    if (t.stellenMarken) L->aus += "\\special{dvipdfmx:config C 0x0010}%\n";
    if (t.beiEintrag) {
        TexLauf& lauf = *L;
        L->beiEintrag = [&t, &lauf, &geschrieben](int s, int v, std::size_t e) {
            t.beiEintrag(geschrieben + lauf.aus.size(), s, v, e);
        };
    }
    SchreibeStueck(*L, t, auswahl, lauf);
    L->aus += "\\end{document}\n";
    L->Spuele();
    const bool fehler = L->schreibFehler || datei.Abschliessen() != Abschluss::Ok;
    if (fehler) return Fehler(t, lauf, txt::TexDateiSchreiben);
    MeldeUebergangen(t, lauf, ignoriert);
    return 1;
}

// The most voices of a movement: the number of single parts.
int StimmenZahl(const Schnappschuss& bild) {
    int stimmen = 0;
    for (const BildSatz& bs : bild.saetze())
        stimmen = std::max(stimmen, static_cast<int>(bs.stimmenAnzahl));
    return stimmen;
}

// Part v: voice v of every movement that has one.
std::vector<Auswahl> Stimmenauswahl(const Schnappschuss& bild, int stimmen) {
    std::vector<Auswahl> teile(static_cast<std::size_t>(stimmen));
    for (const BildSatz& bs : bild.saetze())
        for (const BildStimme& st : bs.stimmen) {
            if (st.nummer < 0 || st.nummer >= stimmen) continue;
            Auswahl& teil = teile[static_cast<std::size_t>(st.nummer)];
            if (teil.empty() || teil.back().satz != bs.nummer)
                teil.push_back({bs.nummer, {st.nummer}});
        }
    return teile;
}

// The text of a part that others follow. The parts stand in the file as append runs
// would put them one after the other, and such a run keeps the text before it only up
// to its first line that holds "\end" and "{document}": a part is cut there.
class BisZumDokumentEnde {
  public:
    explicit BisZumDokumentEnde(SichereDatei& datei) : datei_(datei) {}

    bool Schreibe(const char* d, std::size_t n) {
        if (zu_) return true;
        std::size_t von = 0;
        if (!zeile_.empty()) {
            // The line begun in the text before.
            const char* nl = static_cast<const char*>(std::memchr(d, '\n', n));
            von = nl ? static_cast<std::size_t>(nl - d) + 1 : n;
            zeile_.append(d, von);
            if (!nl) return true;
            if (DokumentEnde(zeile_)) return schliesse();
            if (!datei_.Schreibe(zeile_.data(), zeile_.size())) return false;
            zeile_.clear();
        }
        std::size_t z = von;
        while (z < n) {
            const char* nl = static_cast<const char*>(std::memchr(d + z, '\n', n - z));
            if (!nl) {
                zeile_.assign(d + z, n - z);
                break;
            }
            const std::size_t bis = static_cast<std::size_t>(nl - d) + 1;
            if (DokumentEnde(std::string_view(d + z, bis - z))) {
                zu_ = true;
                break;
            }
            z = bis;
        }
        return datei_.Schreibe(d + von, z - von);
    }
    // The next part starts after the cut.
    void NaechsterTeil() {
        zu_ = false;
        zeile_.clear();
    }

  private:
    bool schliesse() {
        zu_ = true;
        zeile_.clear();
        return true;
    }

    SichereDatei& datei_;
    std::string zeile_; // a line not yet complete
    bool zu_ = false;
};

// All parts into one file: the first with the preamble, every other after a page break.
// The first part's preamble loads the encodings every part needs.
void Einzelstimmen(const TexAuftrag& t, Bearbeiten* lauf, const TexSchriftbedarf& schriften) {
    const int stimmen = StimmenZahl(t.bild);
    if (stimmen == 0) return;
    VERZEICHNISSE v = t.verzeichnisse;
    ErzeugeStandardVerzeichnis(v, VERZEICHNISSE::TexDateien);
    SichereDatei datei(EchteZieldatei(t.datei));
    if (!datei.Oeffne()) {
        // Every part reports that it found no file to write.
        for (int s = 0; s < stimmen; ++s)
            Fehler(t, lauf, txt::TexDateiOeffnen);
        return;
    }
    BisZumDokumentEnde schnitt(datei);
    bool fehler = false;
    std::string ignoriert;
    const std::vector<Auswahl> teile = Stimmenauswahl(t.bild, stimmen);
    for (std::size_t s = 0; s < teile.size(); ++s) {
        const bool letzter = s + 1 == teile.size();
        auto L = std::make_unique<TexLauf>();
        L->layout = t.bild.layout();
        if (letzter)
            L->schreibe = [&datei](const char* d, std::size_t n) { return datei.Schreibe(d, n); };
        else
            L->schreibe = [&schnitt](const char* d, std::size_t n) {
                return schnitt.Schreibe(d, n);
            };
        if (s == 0)
            ignoriert = SchreibePraeambel(*L, schriften);
        else
            L->aus += "\\pagebreak\n\n";
        SchreibeStueck(*L, t, teile[s], lauf);
        L->aus += "\\end{document}\n";
        L->Spuele();
        schnitt.NaechsterTeil();
        fehler = fehler || L->schreibFehler;
    }
    if (fehler || datei.Abschliessen() != Abschluss::Ok) {
        Fehler(t, lauf, txt::TexDateiSchreiben);
        return;
    }
    MeldeUebergangen(t, lauf, ignoriert);
    MeldeErsetzte(t, lauf, schriften, schriften.Schriften());
}

// The movements and voices of the snapshot as they were selected.
Auswahl AuswahlVon(const Schnappschuss& bild) {
    Auswahl auswahl;
    for (const BildSatz& bs : bild.saetze()) {
        AuswahlSatz as{bs.nummer, {}};
        for (const BildStimme& st : bs.stimmen)
            as.stimmen.push_back(st.nummer);
        auswahl.push_back(std::move(as));
    }
    return auswahl;
}

// The characters of every text the movements of auswahl set.
TexSchriftbedarf SchriftbedarfVon(const Schnappschuss& bild, const Auswahl& auswahl) {
    TexSchriftbedarf b;
    ErfasseSchriften(b, bild.piece());
    for (const AuswahlSatz& as : auswahl) {
        SatzAuftrag a;
        a.satz = as.satz;
        a.stimmen = as.stimmen;
        ErfasseSchriften(b, bild, a);
    }
    return b;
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

namespace {
TexAuftrag nimm(const AUSGABE& a, bool partitur) {
    TexAuftrag t;
    t.partitur = partitur;
    t.anhaengen = AnhaengeModus(a);
    t.einheitlich = EinheitlicheGroesse(a);
    t.datei = TexDateiName(a);
    t.ui = a.window;
    HoleIniVerzeichnisse(a.window, t.verzeichnisse);
    if (a.document)
        t.bild =
            partitur ? Schnappschuss(a) : Schnappschuss(*a.document, GanzeAuswahl(*a.document));
    return t;
}
} // namespace

TexAuftrag NimmTexAuftrag(const AUSGABE& a) {
    return nimm(a, a.mode != 0);
}

int ErzeugeTeX(const TexAuftrag& t, Bearbeiten* lauf) {
    std::lock_guard<std::mutex> sperre(Sperre());
    const Auswahl auswahl = AuswahlVon(t.bild);
    const TexSchriftbedarf schriften = SchriftbedarfVon(t.bild, auswahl);
    std::vector<TexSchrift> geladen;
    const int ok = Erzeuge(t, auswahl, t.anhaengen, lauf, schriften, geladen);
    if (ok) MeldeErsetzte(t, lauf, schriften, geladen);
    return ok;
}

void EinzelstimmenErzeugen(const TexAuftrag& t, Bearbeiten* lauf) {
    std::lock_guard<std::mutex> sperre(Sperre());
    Einzelstimmen(t, lauf, SchriftbedarfVon(t.bild, AuswahlVon(t.bild)));
}

int ErzeugeTeX(AUSGABE* a, Bearbeiten* lauf) {
    if (!a || !a->document) return 0;
    return ErzeugeTeX(nimm(*a, true), lauf);
}

void EinzelstimmenErzeugen(AUSGABE* a, Bearbeiten* lauf) {
    if (!a || !a->document) return;
    const TexAuftrag t = nimm(*a, false);
    EinzelstimmenErzeugen(t, lauf);
    // The job is left as the last part's run had it: that voice marked, appending.
    const int stimmen = StimmenZahl(t.bild);
    if (stimmen > 0)
        for (auto& zeile : a->marks) {
            zeile.fill(0);
            zeile[static_cast<std::size_t>(stimmen - 1)] = 1;
        }
    SetzeAnhaengeModus(*a, stimmen > 0);
}

bool ErzeugenArbeiter(Bearbeiten& b, const TexAuftrag& t) {
    b.SetzeTexte(t.bild.piece().title(), t.bild.piece().composer(), "");
    bool geschrieben = true;
    if (t.partitur)
        geschrieben = ErzeugeTeX(t, &b) == 1;
    else
        EinzelstimmenErzeugen(t, &b);
    b.Fortschritt(100);
    return geschrieben;
}

} // namespace klav
