/*
 * Copies settings out of the document for a notebook and writes them back when it closes. Each
 * Oeffne function fills a book with the record's own bytes and its setting blocks; the matching
 * Schliesse function looks the record up again, stores the fields and reports the change with
 * EinstellungGeaendert, where -1 stands for no particular movement or voice. Books hold numbers
 * instead of pointers, so a record deleted meanwhile is noticed. The small functions at the end
 * serve the voice page's limits and interval list.
 */
#include "workspace/einstellungsbuch.h"

#include "common/textids.h"

namespace klav {

namespace {

// A record's own bytes, without what it owns.
template <class R> R nurBytes(const R& r) {
    R kopf;
    kopf.uebernimm(r.daten(), R::Groesse);
    return kopf;
}

} // namespace

StueckBuch OeffneStueckBuch(const KVD& dok) {
    const STUECK& p = dok.piece;
    StueckBuch b{nurBytes(p), p.layout(), {}, p.systems(), p.dynamics(), p.channels()};
    // Narrowed to a byte: a flag of -1 is held as 255, and the int8_t cast on closing makes it -1
    // again.
    b.abstand.setFixed(static_cast<uint8_t>(p.elemskipFixed()));
    b.abstand.setSpacing(p.elemskip());
    return b;
}

void SchliesseStueckBuch(KVD& dok, const StueckBuch& b) {
    STUECK& p = dok.piece;
    p.setComposer(b.kopf.composer());
    p.setUseDefaultLayout(b.kopf.useDefaultLayout());
    p.setUseDefaultChannels(b.kopf.useDefaultChannels());
    p.setUseDefaultSystems(b.kopf.useDefaultSystems());
    p.setUseDefaultDynamics(b.kopf.useDefaultDynamics());
    p.setLayout(b.layout);
    p.setSystems(b.systeme);
    p.setDynamics(b.dynamik);
    p.setChannels(b.kanaele);
    // The working copy holds the flag as one byte; the piece keeps it sign-extended.
    p.setElemskipFixed(static_cast<int8_t>(b.abstand.fixed()));
    p.setElemskip(b.abstand.spacing());
    dok.SetzeTitel(b.kopf.title());
    dok.EinstellungGeaendert(-1, -1);
}

SatzBuch OeffneSatzBuch(const KVD& dok, int s) {
    const SATZ* satz = dok.HoleSatz(s);
    // A missing movement gives a book of default blocks that still carries s.
    if (!satz) return SatzBuch{s, {}, {}, {}, {}};
    return SatzBuch{s, nurBytes(*satz), satz->systems(), satz->dynamics(), satz->channels()};
}

int SchliesseSatzBuch(KVD& dok, const SatzBuch& b) {
    SATZ* satz = dok.HoleSatz(b.satz);
    if (!satz) return 0;
    satz->setComposer(b.kopf.composer());
    satz->setUsePieceChannels(b.kopf.usePieceChannels());
    satz->setUsePieceSystems(b.kopf.usePieceSystems());
    satz->setUsePieceDynamics(b.kopf.usePieceDynamics());
    satz->setSystems(b.systeme);
    satz->setDynamics(b.dynamik);
    satz->setChannels(b.kanaele);
    dok.SetzeSatzTitel(b.satz, b.kopf.title());
    dok.EinstellungGeaendert(b.satz, -1);
    return 1;
}

StimmeBuch OeffneStimmeBuch(const KVD& dok, int s, int v) {
    const STIMME* st = dok.HoleStimme(s, v);
    if (!st) return StimmeBuch{s, v, {}, {}, dok.EffektiveSysteme(s)};
    return StimmeBuch{s, v, nurBytes(*st), st->dynamics(), dok.EffektiveSysteme(s)};
}

namespace {

// The staff systems of movement s changed in the voice notebook, stored where they are
// in force: the movement's own, else the piece's; a piece on the default systems
// takes them as its own, so the profile's default stays as it is.
void setzeSysteme(KVD& dok, int s, const SYSTEME& systeme) {
    SATZ* satz = dok.HoleSatz(s);
    if (!satz) return;
    if (satz->usePieceSystems() == 0) {
        satz->setSystems(systeme);
        dok.EinstellungGeaendert(s, -1);
        return;
    }
    dok.piece.setSystems(systeme);
    dok.piece.setUseDefaultSystems(0);
    dok.EinstellungGeaendert(-1, -1);
}

} // namespace

int SchliesseStimmeBuch(KVD& dok, const StimmeBuch& b) {
    STIMME* st = dok.HoleStimme(b.satz, b.stimme);
    if (!st) return 0;
    // Stored field by field because the working copy has no entries; assigning the whole record
    // would lose the voice's notes.
    st->setTranspose(b.kopf.transpose());
    st->setMidiChannel(b.kopf.midiChannel());
    st->setWaveInstrument(b.kopf.waveInstrument());
    st->setSystem(b.kopf.system());
    st->setSubSystem(b.kopf.subSystem());
    st->setStemDirection(b.kopf.stemDirection());
    st->setUseMovementDynamics(b.kopf.useMovementDynamics());
    st->setDynamics(b.dynamik);
    // Compared first because setzeSysteme may switch the piece off the default systems; closing
    // without a change must not do that.
    if (!(b.systeme == dok.EffektiveSysteme(b.satz))) setzeSysteme(dok, b.satz, b.systeme);
    dok.SetzeStimmenName(b.satz, b.stimme, b.kopf.name());
    dok.EinstellungGeaendert(b.satz, b.stimme);
    return 1;
}

int SystemAnzahl(const SYSTEME& s) {
    return s.systemCount();
}

int UntersystemAnzahl(const SYSTEME& s, int system) {
    // Systems count from 1 but are stored from 0, so system 1 reads index 0. A number outside 1 to
    // 6 yields one staff.
    if (system < 1 || system > 6) return 1;
    return s.staffCount(system - 1);
}

int NeuesUntersystem(SYSTEME& s, int system) {
    if (system < 1 || system > SystemAnzahl(s) || system > 6) return 0;
    const int anzahl = s.staffCount(system - 1);
    if (anzahl >= MaxUntersysteme) return 0;
    // Example: system 2 with 3 staves gets 4 at index 1 and 4 is returned; the next call finds the
    // maximum and returns 0.
    s.setStaffCount(system - 1, static_cast<uint8_t>(anzahl + 1));
    return anzahl + 1;
}

int IntervallText(int eintrag) {
    // Text ids fall as entries rise: entry 24 lies 24 below the first.
    return txt::IntervallErstes - eintrag;
}

int IntervallEintrag(int transpose) {
    // Transposition 12 is entry 0, 0 is entry 12 and -12 is entry 24.
    return 12 - transpose;
}

int IntervallTranspose(int eintrag) {
    // The same subtraction undoes IntervallEintrag: entry 24 gives -12 again.
    return 12 - eintrag;
}

} // namespace klav
