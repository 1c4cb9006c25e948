/*
 * Holds a document as a tree of movements, voices and notes and reports its changes to the
 * registered observers. The methods that change it look up the target by index, alter the tree,
 * and send the notice; a bad index leaves everything as it was. Inserting and deleting movements
 * or voices also tells verlauf_, if one is kept, before and after the step. The Effektive methods
 * at the end work out which level's settings apply, from the voice or movement up to the
 * document's defaults.
 */
#include "score/kvd.h"

#include "common/pfad.h"
#include "common/texte.h"
#include "score/beobachter.h"
#include "score/verlauf.h"

#include <algorithm>

namespace klav {

namespace {
// Limits an insert position to 0 up to and including ende, where ende means append: with 3
// entries, 9 becomes 3 and -1 becomes 0.
int klemme(int pos, std::size_t ende) {
    if (pos < 0) return 0;
    return pos > static_cast<int>(ende) ? static_cast<int>(ende) : pos;
}
} // namespace

// The movement gets copies of the piece's settings, but the flags set to 1 make the Effektive
// methods pass over them. The copies count only once a flag goes to 0.
void InitialisiereSatz(SATZ& satz, const STUECK& stueck) {
    satz = SATZ{};
    satz.setUsePieceChannels(1);
    satz.setChannels(stueck.channels());
    satz.setUsePieceSystems(1);
    satz.setSystems(stueck.systems());
    satz.setUsePieceDynamics(1);
    satz.setDynamics(stueck.dynamics());
}

// As with a movement, the copied dynamics lie idle while the flag is 1. A new voice is not empty:
// it starts with four entries.
void InitialisiereStimme(STIMME& stimme, const SATZ& satz) {
    stimme = STIMME{};
    stimme.setSystem(1);
    stimme.setSubSystem(1);
    stimme.setUseMovementDynamics(1);
    stimme.setDynamics(satz.dynamics());
    stimme.noten = {NeuerSchluessel(0, 0), NeueTonart(0, 0), NeuesTempo(120, 4), NeuerTakt(4, 4)};
}

KVD::KVD(Oberflaeche* ui, DokumentVorgaben vorgaben) : ui_(ui), vorgaben_(std::move(vorgaben)) {
    // Needs vorgaben_ already in place, since the TeX base is built from its texFilesDir.
    SetzeDateiName(Text(txt::Keinname));
    piece.setLayout(vorgaben_.layout);
    piece.setSystems(vorgaben_.systeme);
    piece.setChannels(vorgaben_.kanaele);
    piece.setDynamics(vorgaben_.dynamik);
    piece.setElemskipFixed(vorgaben_.abstand.fixed());
    piece.setElemskip(vorgaben_.abstand.spacing());
}

KVD::~KVD() {
    verlauf_.reset(); // what goes now is no step
    // Last to first, so the list empties from its end. The flag is set first so the
    // deletions report no first change (no auto-save timer on a window going away).
    modified_ = 1;
    for (int s = HoleSatzAnzahl() - 1; s >= 0; --s)
        LoescheSatz(ui_, s);
    melde([](DokumentBeobachter& b) { b.DokumentGeschlossen(); });
}

void KVD::FuehreVerlauf() {
    // The second argument tells the new history whether the document is unmodified at this moment.
    // A history already kept is replaced.
    verlauf_ = std::make_unique<Verlauf>(piece, modified_ == 0);
}

void KVD::MeldeAn(DokumentBeobachter* b) {
    // Null and repeated registrations are ignored, so an observer gets each notice once.
    if (b && std::find(beobachter_.begin(), beobachter_.end(), b) == beobachter_.end())
        beobachter_.push_back(b);
}

void KVD::MeldeAb(DokumentBeobachter* b) {
    beobachter_.erase(std::remove(beobachter_.begin(), beobachter_.end(), b), beobachter_.end());
}

void KVD::SetzeDateiName(const std::string& name) {
    // The full name is kept as given, while the TeX base comes from the file part alone. The
    // notice goes out last, when observers can read both.
    fileName_ = name;
    std::string verzeichnis = name, basis;
    Trenne_Pfad(verzeichnis, &basis);
    Trenne_Extension(basis, nullptr);
    ErsetzeLeerzeichen(basis);
    texBase_ = vorgaben_.texFilesDir;
    Verbinde_Pfad(texBase_, basis);
    melde([&](DokumentBeobachter& b) { b.DateiNameGeaendert(fileName_); });
}

void KVD::MeldeEingefuegt(int s, int v) {
    // A negative v announces the movement itself, otherwise the voice v in it.
    if (!HoleSatz(s) || (v >= 0 && !HoleStimme(s, v))) return;
    melde([&](DokumentBeobachter& b) {
        if (v < 0)
            b.SatzEingefuegt(static_cast<uint8_t>(s));
        else
            b.StimmeEingefuegt(static_cast<uint8_t>(s), static_cast<uint8_t>(v));
    });
}

void KVD::MeldeTitel() {
    melde([&](DokumentBeobachter& b) { b.TitelGeaendert(piece.title()); });
}

int KVD::StandardDateiName() const {
    return fileName_ == Text(txt::Keinname) ? 1 : 0;
}

void KVD::SetzeVeraendert() {
    // Only the step from 0 to 1 is reported; further changes are silent while the flag stays set.
    if (modified_) return;
    modified_ = 1;
    melde([](DokumentBeobachter& b) { b.VeraendertGesetzt(); });
}

int KVD::NeuerSatz(Oberflaeche* ui, int pos) {
    if (piece.saetze.size() >= MaxSaetze) {
        Melde(ui, txt::MaxSaetze, Symbol::Warnung, Knoepfe::Abbruch);
        return 0;
    }
    pos = klemme(pos, piece.saetze.size());
    SATZ neu;
    InitialisiereSatz(neu, piece);
    // Must come before the insert, while the document still has its old structure; the call after
    // it passes the clamped position.
    if (verlauf_) verlauf_->VorStruktur(*this);
    piece.saetze.insert(piece.saetze.begin() + pos, std::move(neu));
    if (verlauf_) verlauf_->SatzEingefuegt(*this, pos);
    // The movement is already in the piece when observers hear of the modified flag, but its own
    // insert notice follows only afterwards.
    SetzeVeraendert();
    melde([&](DokumentBeobachter& b) { b.SatzEingefuegt(static_cast<uint8_t>(pos)); });
    return 1;
}

SATZ* KVD::HoleSatz(int s) {
    // Points into the vector, so inserting or deleting a movement can leave it dangling.
    return s >= 0 && s < static_cast<int>(piece.saetze.size()) ? &piece.saetze[s] : nullptr;
}
const SATZ* KVD::HoleSatz(int s) const {
    // The cast only reuses the lookup above, which changes nothing.
    return const_cast<KVD*>(this)->HoleSatz(s);
}

int KVD::LoescheSatz(Oberflaeche* ui, int s) {
    SATZ* satz = HoleSatz(s);
    if (!satz) return 0;
    // Voices go one by one from the last, so the remaining indices stay valid. With 3 voices the
    // observers hear of 2, 1 and 0 removed, then of the movement.
    for (int v = static_cast<int>(satz->stimmen.size()) - 1; v >= 0; --v)
        LoescheStimme(ui, s, v);
    if (verlauf_) verlauf_->VorStruktur(*this);
    piece.saetze.erase(piece.saetze.begin() + s);
    if (verlauf_) verlauf_->SatzEntfernt(s);
    melde([&](DokumentBeobachter& b) { b.SatzEntfernt(static_cast<uint8_t>(s)); });
    SetzeVeraendert();
    return 1;
}

int KVD::SetzeSatzOffen(int s, bool offen) {
    if (!HoleSatz(s)) return 0;
    melde([&](DokumentBeobachter& b) { b.SatzOffen(static_cast<uint8_t>(s), offen); });
    return 1;
}

uint8_t KVD::HoleStimmenAnzahl(int s) const {
    const SATZ* satz = HoleSatz(s);
    // 255 tells a missing movement from one without voices, which gives 0.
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
    if (verlauf_) verlauf_->VorStruktur(*this);
    // Shifts the voices from pos on up by one, so pointers from HoleStimme or HoleNoten taken
    // earlier must be fetched again.
    satz->stimmen.insert(satz->stimmen.begin() + pos, std::move(neu));
    if (verlauf_) verlauf_->StimmeEingefuegt(*this, s, pos);
    SetzeVeraendert();
    melde([&](DokumentBeobachter& b) {
        b.StimmeEingefuegt(static_cast<uint8_t>(s), static_cast<uint8_t>(pos));
    });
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
    // Checks both indices, which is why the movement can be indexed directly below.
    if (!HoleStimme(s, v)) return 0;
    if (verlauf_) verlauf_->VorStruktur(*this);
    SATZ& satz = piece.saetze[s];
    satz.stimmen.erase(satz.stimmen.begin() + v);
    if (verlauf_) verlauf_->StimmeEntfernt(s, v);
    melde([&](DokumentBeobachter& b) {
        b.StimmeEntfernt(static_cast<uint8_t>(s), static_cast<uint8_t>(v));
    });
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
    // Growing appends default entries, shrinking cuts from the end. Either can invalidate pointers
    // to single entries.
    st->noten.resize(n);
    NotenGeaendert(s, v);
    return 1;
}

int KVD::SetzeNoten(int s, int v, std::vector<NOTE> noten) {
    STIMME* st = HoleStimme(s, v);
    if (!st) return 0;
    st->noten = std::move(noten);
    NotenGeaendert(s, v);
    return 1;
}

unsigned long KVD::AddiereNotenAnzahl(int s, int v, long delta) {
    STIMME* st = HoleStimme(s, v);
    if (!st) return 0;
    // Signed, so that a negative delta can shrink the voice; a result below zero empties it: 3
    // entries and -5 give 0. A return of 0 therefore stands for an emptied voice as well as a
    // missing one.
    long neu = static_cast<long>(st->noten.size()) + delta;
    st->noten.resize(neu < 0 ? 0 : static_cast<std::size_t>(neu));
    NotenGeaendert(s, v);
    return st->noten.size();
}

// Only sends the notice; the modified flag and verlauf_ are not touched here. Code that edits the
// vector from HoleNoten directly can call it to inform the observers.
void KVD::NotenGeaendert(int s, int v) {
    if (!HoleStimme(s, v)) return;
    melde([&](DokumentBeobachter& b) {
        b.NotenGeaendert(static_cast<uint8_t>(s), static_cast<uint8_t>(v));
    });
}

void KVD::EinstellungGeaendert(int s, int v) {
    // The indices go out unchecked because -1 is a valid value here, for the piece or the movement
    // as a whole.
    melde([&](DokumentBeobachter& b) { b.EinstellungGeaendert(s, v); });
}

void KVD::SetzeVorgaben(DokumentVorgaben vorgaben) {
    // The piece's own copies from construction stay as they are; the new defaults show only where
    // the Effektive methods fall through to vorgaben_.
    vorgaben_ = std::move(vorgaben);
    EinstellungGeaendert(-1, -1);
}

int KVD::SetzeTitel(const std::string& titel) {
    piece.setTitle(titel);
    MeldeTitel();
    SetzeVeraendert();
    return 1;
}

int KVD::SetzeSatzTitel(int s, const std::string& titel) {
    SATZ* satz = HoleSatz(s);
    if (!satz) return 0;
    satz->setTitle(titel);
    // The -1 marks the name as the movement's own, not a voice's.
    melde([&](DokumentBeobachter& b) { b.NameGeaendert(static_cast<uint8_t>(s), -1); });
    SetzeVeraendert();
    return 1;
}

int KVD::SetzeStimmenName(int s, int v, const std::string& name) {
    STIMME* st = HoleStimme(s, v);
    if (!st) return 0;
    st->setName(name);
    melde([&](DokumentBeobachter& b) { b.NameGeaendert(static_cast<uint8_t>(s), v); });
    SetzeVeraendert();
    return 1;
}

// The first level whose flag is 0 supplies its own values. With the voice's flag at 1 and the
// movement's at 0, the movement's dynamics apply; with all flags set, the document's defaults do.
// A missing voice or movement is passed over, so v = -1 asks for the movement and s = -1 for the
// piece.
DYNAMIK KVD::EffektiveDynamik(int s, int v) const {
    const STIMME* st = HoleStimme(s, v);
    if (st && st->useMovementDynamics() == 0) return st->dynamics();
    const SATZ* satz = HoleSatz(s);
    if (satz && satz->usePieceDynamics() == 0) return satz->dynamics();
    if (piece.useDefaultDynamics() == 0) return piece.dynamics();
    return vorgaben_.dynamik;
}

// The same search without a voice level, as channels are set per movement at the lowest.
KANAL_EINST KVD::EffektiveKanaele(int s) const {
    const SATZ* satz = HoleSatz(s);
    if (satz && satz->usePieceChannels() == 0) return satz->channels();
    if (piece.useDefaultChannels() == 0) return piece.channels();
    return vorgaben_.kanaele;
}

SYSTEME KVD::EffektiveSysteme(int s) const {
    const SATZ* satz = HoleSatz(s);
    if (satz && satz->usePieceSystems() == 0) return satz->systems();
    if (piece.useDefaultSystems() == 0) return piece.systems();
    return vorgaben_.systeme;
}

// Layout has no movement level, so only the piece's flag decides.
LAYOUT KVD::EffektivesLayout() const {
    if (piece.useDefaultLayout() == 0) return piece.layout();
    return vorgaben_.layout;
}

} // namespace klav
