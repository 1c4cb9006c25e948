/*
 * Copies selected voices with their effective settings out of a document and later writes the
 * changed ones back. A selection lists movement and voice numbers, and the constructor copies what
 * it finds under them. Access through HoleNoten marks a voice as changed, and SchreibeZurueck
 * stores only marked voices.
 */
#include "workspace/schnappschuss.h"

#include "score/kvd.h"
#include "workspace/ausgabe.h"

namespace klav {

Auswahl MarkierteAuswahl(const AUSGABE& job) {
    Auswahl auswahl;
    // A negative number ends the walk, both here and for the voices.
    for (short s = HoleErsteSatzNummer(&job); s >= 0; s = HoleNaechsteSatzNummer(&job, s)) {
        AuswahlSatz as{s, {}};
        for (short v = HoleErsteStimmenNummer(&job, s); v >= 0;
             v = HoleNaechsteStimmenNummer(&job, s, v))
            as.stimmen.push_back(v);
        auswahl.push_back(std::move(as));
    }
    return auswahl;
}

Auswahl GanzeAuswahl(const KVD& dok) {
    Auswahl auswahl;
    for (int s = 0; s < dok.HoleSatzAnzahl(); ++s) {
        AuswahlSatz as{s, {}};
        for (int v = 0; v < dok.HoleStimmenAnzahl(s); ++v)
            as.stimmen.push_back(v);
        auswahl.push_back(std::move(as));
    }
    return auswahl;
}

Schnappschuss::Schnappschuss(const KVD& dok, const Auswahl& auswahl)
    : layout_(dok.EffektivesLayout()) {
    // The records alone: the movements come only as far as they were selected.
    stueck_.uebernimm(dok.piece.daten(), STUECK::Groesse);
    for (const AuswahlSatz& as : auswahl) {
        const SATZ* satz = dok.HoleSatz(as.satz);
        // Numbers the document does not have are skipped, so a position in saetze_ is not a
        // movement number; HoleSatz searches by nummer.
        if (!satz) continue;
        BildSatz bs;
        bs.nummer = as.satz;
        bs.satz.uebernimm(satz->daten(), SATZ::Groesse);
        bs.satz.noteText = satz->noteText;
        bs.satz.verseText = satz->verseText;
        bs.stimmenAnzahl = dok.HoleStimmenAnzahl(as.satz);
        bs.kanaele = dok.EffektiveKanaele(as.satz);
        bs.systeme = dok.EffektiveSysteme(as.satz);
        for (int v : as.stimmen) {
            const STIMME* st = dok.HoleStimme(as.satz, v);
            if (!st) continue;
            // Copies the whole voice with its entries, so later edits in the document do not reach
            // it.
            bs.stimmen.push_back({v, *st, dok.EffektiveDynamik(as.satz, v), false});
        }
        saetze_.push_back(std::move(bs));
    }
}

// A job without a document gives an empty snapshot.
Schnappschuss::Schnappschuss(const AUSGABE& job)
    : Schnappschuss(job.document ? Schnappschuss(*job.document, MarkierteAuswahl(job))
                                 : Schnappschuss()) {}

const BildSatz* Schnappschuss::HoleSatz(int s) const {
    for (const BildSatz& bs : saetze_)
        if (bs.nummer == s) return &bs;
    return nullptr;
}

const BildStimme* Schnappschuss::HoleStimme(int s, int v) const {
    const BildSatz* bs = HoleSatz(s);
    if (!bs) return nullptr;
    for (const BildStimme& st : bs->stimmen)
        if (st.nummer == v) return &st;
    return nullptr;
}

std::vector<NOTE>* Schnappschuss::HoleNoten(int s, int v) {
    // Reuses the const search; casting const away is allowed because this object is not const
    // here. Calling noten() sets the mark, even if the caller then changes nothing.
    auto* st = const_cast<BildStimme*>(static_cast<const Schnappschuss*>(this)->HoleStimme(s, v));
    return st ? &st->noten() : nullptr;
}

void Schnappschuss::SchreibeZurueck(KVD& dok) const {
    // Voices are found again by the numbers they had when copied, so movements and voices must
    // keep their places in dok until then.
    for (const BildSatz& bs : saetze_)
        for (const BildStimme& st : bs.stimmen)
            if (st.geaendert) dok.SetzeNoten(bs.nummer, st.nummer, st.stimme.noten);
}

void AufSchnappschuss(AUSGABE& job, const std::function<void(Schnappschuss&)>& f) {
    if (!job.document) return;
    Schnappschuss bild(job);
    // The writing back follows as soon as f returns, so f has to wait for any worker it starts on
    // bild, which is a local object.
    f(bild);
    bild.SchreibeZurueck(*job.document);
}

} // namespace klav
