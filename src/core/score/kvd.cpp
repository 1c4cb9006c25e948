#include "score/kvd.h"

#include "common/einstellungen.h"
#include "common/inifile.h"
#include "common/pfad.h"
#include "common/texte.h"
#include "common/verzeichnisse.h"
#include "playback/sequencer.h"
#include "score/beobachter.h"

#include <algorithm>

namespace klav {

namespace {
int klemme(int pos, std::size_t ende) {
    if (pos < 0) return 0;
    return pos > static_cast<int>(ende) ? static_cast<int>(ende) : pos;
}
} // namespace

void InitialisiereSatz(SATZ& satz, const STUECK& stueck) {
    satz = SATZ{};
    satz.setUsePieceChannels(1);
    satz.setChannels(stueck.channels());
    satz.setUsePieceSystems(1);
    satz.setSystems(stueck.systems());
    satz.setUsePieceDynamics(1);
    satz.setDynamics(stueck.dynamics());
}

void InitialisiereStimme(STIMME& stimme, const SATZ& satz) {
    stimme = STIMME{};
    stimme.setSystem(1);
    stimme.setSubSystem(1);
    stimme.setUseMovementDynamics(1);
    stimme.setDynamics(satz.dynamics());
    stimme.noten = {NeuerSchluessel(0, 0), NeueTonart(0, 0), NeuesTempo(120, 4), NeuerTakt(4, 4)};
}

KVD::KVD(Oberflaeche* ui, const std::string& file, Ladeart art, DokumentBeobachter* beobachter)
    : ui_(ui), beobachter_(beobachter) {
    if (ui_) ui_->StoppeTimer(AutoSicherungsTimer);
    // One opened profile for all settings the new document takes over; when it cannot
    // be opened (message 4400 once) the built-in defaults stand.
    auto profil = OeffneIni(ui_);
    VERZEICHNISSE v = VERZEICHNISSE::Standard();
    LAYOUT layout = LAYOUT::Standard();
    NOTENABSTAND abstand;
    SYSTEME systeme = SYSTEME::Standard();
    KANAL_EINST kanaele;
    kanaele.SetzeStandard();
    DYNAMIK dynamik = DYNAMIK::Standard();
    if (profil) {
        HoleIniVerzeichnisse(ui_, v, profil.get());
        HoleIniLayout(ui_, layout, profil.get());
        HoleIniNotenAbstand(ui_, abstand, profil.get());
        HoleIniSysteme(ui_, systeme, profil.get());
        HoleIniKanaele(ui_, kanaele, profil.get());
        HoleIniDynamik(ui_, dynamik, profil.get());
    }
    profil.reset();
    texFilesDir_ = v.texFilesDir();

    SequencerListe geraete = HoleSequencer();
    sequencerCount_ = geraete.anzahl;
    sequencerIndex_ = geraete.standard;
    playerWindows.assign(sequencerCount_, nullptr);

    setzeDateiName(Text(txt::Keinname));
    piece.setLayout(layout);
    piece.setSystems(systeme);
    piece.setChannels(kanaele);
    piece.setDynamics(dynamik);
    piece.setElemskipFixed(abstand.fixed());
    piece.setElemskip(abstand.spacing());

    meldeTitel();
    if (beobachter_) beobachter_->TitelGeaendert(piece.title());

    if (!file.empty() && art == Ladeart::KVD2) Lade_KVD2(ui_, file);
    if (!file.empty() && art == Ladeart::KVD1) Lade_KVD1(ui_, file);
    if (!file.empty() && art == Ladeart::MIDI) Lade_MIDI(ui_, file);
}

KVD::~KVD() {
    if (fileName_ != Text(txt::Keinname)) {
        RECALL liste;
        HoleIniRecall(ui_, liste);
        SetzeRecallName(liste, fileName_);
        if (ui_) ui_->SetzeRecallMenu(liste);
        SchreibeIniRecall(ui_, liste);
    }
    if (ui_) {
        if (textEditorWindow) ui_->SchliesseFenster(textEditorWindow, true);
        if (graphicEditorWindow) ui_->SchliesseFenster(graphicEditorWindow, false);
        if (lyricsEditorWindow) ui_->SchliesseFenster(lyricsEditorWindow, true);
        for (Fenster f : playerWindows)
            if (f) ui_->SchliesseFenster(f, true);
    }
    playerWindows.clear();
    // Last to first, so the list empties from its end. The flag is set first so the
    // deletions start no auto-save timer on a window that is going away.
    modified_ = 1;
    for (int s = HoleSatzAnzahl() - 1; s >= 0; --s)
        LoescheSatz(ui_, s);
}

void KVD::setzeDateiName(const std::string& name) {
    fileName_ = name;
    std::string verzeichnis = name, basis;
    Trenne_Pfad(verzeichnis, &basis);
    Trenne_Extension(basis, nullptr);
    ErsetzeLeerzeichen(basis);
    texBase_ = texFilesDir_;
    Verbinde_Pfad(texBase_, basis);
}

void KVD::meldeTitel() {
    if (ui_) ui_->SetzeFensterTitel("Klavaro - " + fileName_);
}

int KVD::StandardDateiName() const {
    return fileName_ == Text(txt::Keinname) ? 1 : 0;
}

void KVD::SetzeVeraendert() {
    if (modified_) return;
    modified_ = 1;
    if (beobachter_) beobachter_->VeraendertGesetzt();
    SICHERN sichern = SICHERN::Standard();
    HoleIniSichern(ui_, sichern);
    if (sichern.autoSave() && ui_)
        ui_->StarteTimer(AutoSicherungsTimer, sichern.autoSaveMillisekunden());
}

int KVD::NeuerSatz(Oberflaeche* ui, int pos) {
    if (piece.saetze.size() >= MaxSaetze) {
        Melde(ui, txt::MaxSaetze, Symbol::Warnung, Knoepfe::Abbruch);
        return 0;
    }
    pos = klemme(pos, piece.saetze.size());
    SATZ neu;
    InitialisiereSatz(neu, piece);
    piece.saetze.insert(piece.saetze.begin() + pos, std::move(neu));
    SetzeVeraendert();
    if (beobachter_) beobachter_->SatzEingefuegt(static_cast<uint8_t>(pos));
    return 1;
}

SATZ* KVD::HoleSatz(int s) {
    return s >= 0 && s < static_cast<int>(piece.saetze.size()) ? &piece.saetze[s] : nullptr;
}
const SATZ* KVD::HoleSatz(int s) const {
    return const_cast<KVD*>(this)->HoleSatz(s);
}

int KVD::LoescheSatz(Oberflaeche* ui, int s) {
    SATZ* satz = HoleSatz(s);
    if (!satz) return 0;
    for (int v = static_cast<int>(satz->stimmen.size()) - 1; v >= 0; --v)
        LoescheStimme(ui, s, v);
    piece.saetze.erase(piece.saetze.begin() + s);
    if (beobachter_) beobachter_->SatzEntfernt(static_cast<uint8_t>(s));
    SetzeVeraendert();
    return 1;
}

int KVD::SetzeSatzOffen(int s, bool offen) {
    if (!HoleSatz(s)) return 0;
    if (beobachter_) beobachter_->SatzOffen(static_cast<uint8_t>(s), offen);
    return 1;
}

uint8_t KVD::HoleStimmenAnzahl(int s) const {
    const SATZ* satz = HoleSatz(s);
    return satz ? static_cast<uint8_t>(satz->stimmen.size()) : 255;
}

int KVD::NeueStimme(Oberflaeche* ui, int s, int pos) {
    SATZ* satz = HoleSatz(s);
    if (!satz) return 0;
    if (satz->stimmen.size() >= MaxStimmen) {
        Melde(ui, txt::MaxStimmen, Symbol::Warnung, Knoepfe::Abbruch);
        return 0;
    }
    pos = klemme(pos, satz->stimmen.size());
    STIMME neu;
    InitialisiereStimme(neu, *satz);
    satz->stimmen.insert(satz->stimmen.begin() + pos, std::move(neu));
    SetzeVeraendert();
    if (beobachter_)
        beobachter_->StimmeEingefuegt(static_cast<uint8_t>(s), static_cast<uint8_t>(pos));
    return 1;
}

STIMME* KVD::HoleStimme(int s, int v) {
    SATZ* satz = HoleSatz(s);
    if (!satz || v < 0 || v >= static_cast<int>(satz->stimmen.size())) return nullptr;
    return &satz->stimmen[v];
}
const STIMME* KVD::HoleStimme(int s, int v) const {
    return const_cast<KVD*>(this)->HoleStimme(s, v);
}

int KVD::LoescheStimme(Oberflaeche* /*ui*/, int s, int v) {
    if (!HoleStimme(s, v)) return 0;
    SATZ& satz = piece.saetze[s];
    satz.stimmen.erase(satz.stimmen.begin() + v);
    if (beobachter_) beobachter_->StimmeEntfernt(static_cast<uint8_t>(s), static_cast<uint8_t>(v));
    SetzeVeraendert();
    return 1;
}

unsigned long KVD::HoleNotenAnzahl(int s, int v) const {
    const STIMME* st = HoleStimme(s, v);
    return st ? st->noten.size() : 0;
}

std::vector<NOTE>* KVD::HoleNoten(int s, int v) {
    STIMME* st = HoleStimme(s, v);
    return st ? &st->noten : nullptr;
}

int KVD::SetzeNotenAnzahl(int s, int v, unsigned long n) {
    STIMME* st = HoleStimme(s, v);
    if (!st) return 0;
    st->noten.resize(n);
    return 1;
}

int KVD::SetzeNoten(int s, int v, std::vector<NOTE> noten) {
    STIMME* st = HoleStimme(s, v);
    if (!st) return 0;
    st->noten = std::move(noten);
    return 1;
}

unsigned long KVD::AddiereNotenAnzahl(int s, int v, long delta) {
    STIMME* st = HoleStimme(s, v);
    if (!st) return 0;
    long neu = static_cast<long>(st->noten.size()) + delta;
    st->noten.resize(neu < 0 ? 0 : static_cast<std::size_t>(neu));
    return st->noten.size();
}

int KVD::SetzeTitel(const std::string& titel) {
    piece.setTitle(titel);
    if (beobachter_) beobachter_->TitelGeaendert(piece.title());
    SetzeVeraendert();
    return 1;
}

int KVD::SetzeSatzTitel(int s, const std::string& titel) {
    SATZ* satz = HoleSatz(s);
    if (!satz) return 0;
    satz->setTitle(titel);
    if (beobachter_) beobachter_->NameGeaendert(static_cast<uint8_t>(s), -1);
    SetzeVeraendert();
    return 1;
}

int KVD::SetzeStimmenName(int s, int v, const std::string& name) {
    STIMME* st = HoleStimme(s, v);
    if (!st) return 0;
    st->setName(name);
    if (beobachter_) beobachter_->NameGeaendert(static_cast<uint8_t>(s), v);
    SetzeVeraendert();
    return 1;
}

DYNAMIK KVD::EffektiveDynamik(int s, int v) const {
    const STIMME* st = HoleStimme(s, v);
    if (st && st->useMovementDynamics() == 0) return st->dynamics();
    const SATZ* satz = HoleSatz(s);
    if (satz && satz->usePieceDynamics() == 0) return satz->dynamics();
    if (piece.useDefaultDynamics() == 0) return piece.dynamics();
    DYNAMIK d = DYNAMIK::Standard();
    HoleIniDynamik(ui_, d);
    return d;
}

KANAL_EINST KVD::EffektiveKanaele(int s) const {
    const SATZ* satz = HoleSatz(s);
    if (satz && satz->usePieceChannels() == 0) return satz->channels();
    if (piece.useDefaultChannels() == 0) return piece.channels();
    KANAL_EINST k;
    HoleIniKanaele(ui_, k);
    return k;
}

SYSTEME KVD::EffektiveSysteme(int s) const {
    const SATZ* satz = HoleSatz(s);
    if (satz && satz->usePieceSystems() == 0) return satz->systems();
    if (piece.useDefaultSystems() == 0) return piece.systems();
    SYSTEME sy = SYSTEME::Standard();
    HoleIniSysteme(ui_, sy);
    return sy;
}

LAYOUT KVD::EffektivesLayout() const {
    if (piece.useDefaultLayout() == 0) return piece.layout();
    LAYOUT l = LAYOUT::Standard();
    HoleIniLayout(ui_, l);
    return l;
}

} // namespace klav
