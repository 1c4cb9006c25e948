#include "typeset/texzustand.h"

#include "analysis/vorzeichenstand.h"
#include "typeset/texnoten.h"

#include <algorithm>

namespace klav {

void TexLauf::NeuerSatz() {
    for (int i = 0; i < TexInstrumente; ++i) {
        inst[i] = TexInstrument{};
        for (int s = 0; s < 7; ++s)
            keyAcc[i][s] = 0;
        for (int j = 0; j < TexStaffs; ++j) {
            for (int p = 0; p < TexPositionen; ++p)
                barAcc[i][j][p] = vorigerTakt[i][j][p] = PlanKeineAlteration;
            clefType[i][j] = clefOctave[i][j] = 0;
            meterNum[i][j] = meterDen[i][j] = 0;
            slurNr[i][j] = -1;
            slurUp[i][j] = false;
            lastDynamic[i][j] = KeineDynamik;
            beamNr[i][j] = beamLevel[i][j] = beamSum[i][j] = -1;
            beamPaar[i][j] = false;
            trillerOffen[i][j] = false;
        }
    }
    for (bool& acht : oktavSchluessel)
        acht = false;
    bindungen.clear();
    k = 0;
    zeichenAmTakt = false;
    zeichenText.clear();
}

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
        liedNach[x] = !ImSelbenMoment(f) || f.kind() == ArtLiedtext ? danach : liedNach[x + 1];
        nachTonarten[x] = f.offsetNum() != 0 || (f.kind() != ArtTonart && f.kind() != ArtTakt)
                              ? danach
                              : nachTonarten[x + 1];
    }
}

std::string StellenName(int satz, int stimme, std::size_t eintrag) {
    return "kv" + std::to_string(satz) + "." + std::to_string(stimme) + "." +
           std::to_string(eintrag);
}

void TexLauf::Spuele(std::size_t abGroesse) {
    if (!schreibe || aus.size() < abGroesse || aus.empty()) return;
    if (!schreibe(aus.data(), aus.size())) schreibFehler = true;
    aus.clear();
}

std::string OktavSchluessel(TexLauf& L, int i) {
    bool acht = false;
    for (int j = 0; j < L.inst[i].staffCount; ++j)
        acht = acht || (L.clefType[i][j] == 0 && L.clefOctave[i][j] == -1);
    if (acht == L.oktavSchluessel[i]) return {};
    L.oktavSchluessel[i] = acht;
    return "\\settrebleclefsymbol" + std::to_string(i + 1) +
           (acht ? "{\\treblelowoct}" : "{\\trebleclef}");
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
