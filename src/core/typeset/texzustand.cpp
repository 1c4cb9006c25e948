/*
 * Keeps the state a typesetting run reads and changes while it writes a movement. NeuerSatz resets
 * the movement's tables, so it has to come before a staff is given its voice and plan, and
 * Vorbereiten after that, since it reads both. WendeAttributAn then applies clef, key, meter and
 * tempo entries to the tables, and OktavSchluessel turns the clef state into TeX text where a
 * symbol has to change. Output gathers in aus, from which Spuele hands it on.
 */
#include "typeset/texzustand.h"

#include "analysis/vorzeichenstand.h"
#include "typeset/texnoten.h"

#include <algorithm>

namespace klav {

void TexLauf::NeuerSatz() {
    for (int i = 0; i < TexInstrumente; ++i) {
        // Anew, but with the staffs' arrays kept for the next movement's voices.
        for (TexStaff& st : inst[i].staff) {
            // Moving the vectors out and back keeps their allocated memory across the reset. Their
            // contents are stale until Vorbereiten assigns them again.
            std::vector<uint32_t> lied = std::move(st.liedNach);
            std::vector<uint32_t> tonarten = std::move(st.nachTonarten);
            st = TexStaff{};
            st.liedNach = std::move(lied);
            st.nachTonarten = std::move(tonarten);
        }
        inst[i].staffCount = inst[i].musixStaffs = 0;
        for (int s = 0; s < 7; ++s)
            keyAcc[i][s] = 0;
        for (int j = 0; j < TexStaffs; ++j) {
            for (int p = 0; p < TexPositionen; ++p)
                barAcc[i][j][p] = vorigerTakt[i][j][p] = PlanKeineAlteration;
            clefType[i][j] = clefOctave[i][j] = 0;
            meterNum[i][j] = meterDen[i][j] = 0;
            taktart[i][j] = Taktart{};
            // No slur is open. Zero would not do, because it is a real slur number and
            // FreieBogennummer would count it as taken.
            slurNr[i][j] = -1;
            slurUp[i][j] = false;
            lastDynamic[i][j] = KeineDynamik;
            beamNr[i][j] = beamLevel[i][j] = beamSum[i][j] = -1;
            beamPaar[i][j] = false;
            trillerOffen[i][j] = false;
        }
        liedUnter[i] = false;
    }
    for (int(&acht)[2] : oktavSchluessel)
        acht[0] = acht[1] = 0;
    bindungen.clear();
    k = 0;
    zeichenAmTakt = false;
    zeichenText.clear();
}

// Slurs and ties draw on the same numbers 0 to 5, so both tables are searched and the lowest
// number free in both wins: with a slur on 0 and a tie on 1 the result is 2.
int TexLauf::FreieBogennummer() const {
    for (int kandidat = 0; kandidat < 6; ++kandidat) {
        bool belegt = false;
        for (int a = 0; a < TexInstrumente; ++a)
            for (int b = 0; b < TexStaffs; ++b)
                belegt = belegt || slurNr[a][b] == kandidat;
        for (const OffeneBindung& o : bindungen)
            belegt = belegt || o.nummer == kandidat;
        if (!belegt) return kandidat;
    }
    return -1;
}

// Runs backwards so that each entry can take over its successor's answer, which makes it one pass.
// For note, key, meter, note at one moment, nachTonarten of entries 2, 1 and 0 all become 3. The
// last entry gets anzahl, one past the end.
void TexStaff::Vorbereiten() {
    liedNach.assign(anzahl, 0);
    nachTonarten.assign(anzahl, 0);
    for (std::size_t x = anzahl; x-- > 0;) {
        const auto danach = static_cast<uint32_t>(x + 1);
        if (x + 1 == anzahl) {
            liedNach[x] = nachTonarten[x] = danach;
            continue;
        }
        const NOTE& f = noten[x + 1];
        liedNach[x] = !imSelbenMoment(x + 1) || f.kind() == ArtLiedtext ? danach : liedNach[x + 1];
        nachTonarten[x] = !imSelbenMoment(x + 1) || (f.kind() != ArtTonart && f.kind() != ArtTakt)
                              ? danach
                              : nachTonarten[x + 1];
    }
}

// The dots keep the numbers apart: 1 and 12 would otherwise read like 11 and 2.
std::string StellenName(int satz, int stimme, std::size_t eintrag) {
    return "kv" + std::to_string(satz) + "." + std::to_string(stimme) + "." +
           std::to_string(eintrag);
}

void TexLauf::SchliesseKommentar() {
    // Nothing follows the comment yet, so the decision waits for a later call.
    if (kommentarEnde == std::string::npos || aus.size() <= kommentarEnde) return;
    if (aus[kommentarEnde] != '\n') aus.insert(kommentarEnde, 1, '\n');
    kommentarEnde = std::string::npos;
}

void TexLauf::Spuele(std::size_t abGroesse) {
    SchliesseKommentar();
    // The comment's end must stay in aus until what follows it is known.
    if (kommentarEnde != std::string::npos) return;
    if (!schreibe || aus.size() < abGroesse || aus.empty()) return;
    // The text is dropped even when writing fails, and schreibFehler keeps the failure for the
    // caller.
    if (!schreibe(aus.data(), aus.size())) schreibFehler = true;
    aus.clear();
}

StimmenPlan& SlotPlan(int i, int j) {
    thread_local StimmenPlan plaene[TexInstrumente][TexStaffs];
    return plaene[i][j];
}

// The new state is recorded as soon as the text is built, so the caller must write out what it
// gets: a second call returns an empty string.
std::string OktavSchluessel(TexLauf& L, int i) {
    struct Art {
        int clef;
        const char *setze, *tief, *ohne, *hoch;
    };
    static constexpr Art Arten[2] = {
        {0, "\\settrebleclefsymbol", "{\\treblelowoct}", "{\\trebleclef}", "{\\trebleoct}"},
        {6, "\\setbassclefsymbol", "{\\basslowoct}", "{\\bassclef}", "{\\bassoct}"},
    };
    std::string t;
    for (int a = 0; a < 2; ++a) {
        int oktave = 0;
        // The first slot with an octave of -1 or 1 decides for the whole instrument; other octaves
        // leave the plain symbol.
        for (int j = 0; j < L.inst[i].staffCount && oktave == 0; ++j)
            if (L.clefType[i][j] == Arten[a].clef &&
                (L.clefOctave[i][j] == -1 || L.clefOctave[i][j] == 1))
                oktave = L.clefOctave[i][j];
        if (oktave == L.oktavSchluessel[i][a]) continue;
        L.oktavSchluessel[i][a] = oktave;
        t += Arten[a].setze + std::to_string(i + 1) +
             (oktave < 0   ? Arten[a].tief
              : oktave > 0 ? Arten[a].hoch
                           : Arten[a].ohne);
    }
    return t;
}

void WendeAttributAn(TexLauf& L, const NOTE& e, int i, int j) {
    switch (e.kind()) {
    case ArtSchluessel: {
        // A staff shows one clef, its first voice's: a voice sharing the staff is read
        // against that clef, and its own clef entries cannot be shown.
        const TexInstrument& in = L.inst[i];
        if (in.staff[j].gleicherStaff) break;
        for (int s = j; s < in.staffCount && in.staff[s].musixStaff == in.staff[j].musixStaff;
             ++s) {
            L.clefType[i][s] = static_cast<int>(e.clefType());
            L.clefOctave[i][s] = e.clefOctave();
        }
        break;
    }
    case ArtTonart: {
        // The signature counts for the whole instrument, while the accidental tables cleared below
        // are those of this slot's staff, found through tafel.
        const int n = e.keyAccidentals();
        L.keySignature[i] = n;
        for (int s = 0; s < 7; ++s)
            L.keyAcc[i][s] = PlanTonartAlteration(n, s);
        // The new signature tells the reader everything: earlier signs are void.
        for (int p = 0; p < TexPositionen; ++p)
            L.barAcc[i][L.tafel(i, j)][p] = L.vorigerTakt[i][L.tafel(i, j)][p] =
                PlanKeineAlteration;
        break;
    }
    case ArtTakt:
        L.meterNum[i][j] = e.meterNum();
        L.meterDen[i][j] = e.meterDen();
        L.taktart[i][j] = NormaleTaktart(e);
        break;
    case ArtTempo:
        L.tempoBpm = e.tempoBpm();
        L.tempoUnit = e.tempoUnit();
        break;
    default:
        break;
    }
}

} // namespace klav
