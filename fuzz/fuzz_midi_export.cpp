// The MIDI export of a damaged document (any entry bytes, any channel, dynamics and
// voice settings): the file it writes must be read back whole by the SMF reader of
// the import, with every channel event's data bytes below 128, so that no reader
// takes one for a status.
#include "arbeitsverzeichnis.h"
#include "common/importdatei.h"
#include "common/oberflaeche.h"
#include "midi/midi_exp.h"
#include "midi/smfleser.h"
#include "score/kvd.h"
#include "workspace/ausgabe.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Stumm : klav::Oberflaeche {
    klav::Antwort Nachricht(int id, const std::string&, klav::Symbol, klav::Knoepfe) override {
        letzte = id;
        return klav::Antwort::Abbruch;
    }
    int letzte = 0;
};

constexpr int Saetze = 2;
constexpr int Stimmen = 4;
constexpr std::size_t Saat = 16;
constexpr std::size_t MaxEintraege = 512;

std::string heim;
Stumm ui;
// One document for all inputs, never destroyed: its destructor would reach for the
// string table after the static objects are gone.
klav::KVD* dok = nullptr;

// A record image filled from the seed bytes from versatz on, each position differently.
template <class R> R verdorben(const uint8_t* saat, std::size_t versatz) {
    R r;
    for (std::size_t i = 0; i < R::Groesse; ++i)
        r.daten()[i] = static_cast<uint8_t>(saat[(versatz + i) % Saat] + 37 * (i / Saat));
    return r;
}

[[noreturn]] void fehler() {
    __builtin_trap();
}

// The file as a reader sees it: header, the tracks it announces, nothing after them
// but a pad byte.
void pruefe(const std::vector<uint8_t>& b, unsigned format) {
    using namespace klav::smf;
    if (b.size() < 14 || std::memcmp(b.data(), "MThd", 4) != 0 || be32(b.data() + 4) != 6) fehler();
    if (be16(b.data() + 8) != format || be16(b.data() + 12) == 0 || (b[12] & 0x80)) fehler();
    const uint32_t spuren = be16(b.data() + 10);
    const uint8_t* p = b.data() + 14;
    const uint8_t* ende = b.data() + b.size();
    for (uint32_t t = 0; t < spuren; ++t) {
        const uint8_t* spurEnde;
        bool abgeschnitten = false;
        if (!findeSpur(p, ende, spurEnde, &abgeschnitten) || abgeschnitten) fehler();
        Schaden schaden = Schaden::Keiner;
        bool spurSchluss = false;
        LiesEreignisse(
            p, spurEnde,
            [&](const Ereignis& e) {
                if (spurSchluss) fehler(); // an event after the end of the track
                if (e.status < 0xF0 && ((e.d1 | e.d2) & 0x80)) fehler();
                if (e.status == 0xFF && e.metaTyp == 0x2F) spurSchluss = true;
            },
            &schaden);
        if (schaden != Schaden::Keiner || !spurSchluss) fehler();
        p = spurEnde;
    }
    if (p != ende && !(ende - p == 1 && *p == 0)) fehler();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    heim = klav::fuzz::Arbeitsverzeichnis("midi");
    setenv("HOME", heim.c_str(), 1);
    setenv("XDG_CONFIG_HOME", heim.c_str(), 1);
    dok = new klav::KVD(&ui);
    for (int s = 0; s < Saetze; ++s) {
        dok->NeuerSatz(&ui, s);
        for (int v = 0; v < Stimmen; ++v)
            dok->NeueStimme(&ui, s, v);
    }
    return 0;
}

// Byte 0: bit 0 type 2, bit 1 both movements, bits 2-3 the voices, bit 4 damaged channel
// and dynamics records, bit 5 damaged voice records. Then the seed of the damaged
// records, then the entries, each a voice byte and the seven bytes of the entry.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t laenge) {
    if (laenge < 1 + Saat) return 0;
    const uint8_t art = daten[0];
    const uint8_t* saat = daten + 1;
    const bool typ2 = art & 1;
    const int saetze = art & 2 ? 2 : 1;
    const int stimmen = 1 + ((art >> 2) & 3);

    klav::STUECK& stueck = dok->piece;
    stueck.setUseDefaultChannels(0);
    stueck.setUseDefaultDynamics(0);
    if (art & 0x10) {
        stueck.setChannels(verdorben<klav::KANAL_EINST>(saat, 0));
        stueck.setDynamics(verdorben<klav::DYNAMIK>(saat, 3));
    } else {
        stueck.setChannels(klav::KANAL_EINST::Standard());
        stueck.setDynamics(klav::DYNAMIK::Standard());
    }
    for (int s = 0; s < Saetze; ++s) {
        klav::SATZ& satz = stueck.saetze[static_cast<std::size_t>(s)];
        satz.setUsePieceChannels(s == 0 || !(art & 0x10));
        satz.setUsePieceDynamics(1);
        if (art & 0x10) satz.setChannels(verdorben<klav::KANAL_EINST>(saat, 5));
        for (int v = 0; v < Stimmen; ++v) {
            klav::STIMME& st = satz.stimmen[static_cast<std::size_t>(v)];
            st.noten.clear();
            st.setMidiChannel(static_cast<uint8_t>(v));
            st.setTranspose(0);
            st.setUseMovementDynamics(1);
            if (art & 0x20) {
                st.setMidiChannel(saat[(v + 7) % Saat]);
                st.setTranspose(static_cast<int8_t>(saat[(v + 11) % Saat]));
                st.setUseMovementDynamics(saat[v] & 1);
                st.setDynamics(verdorben<klav::DYNAMIK>(saat, static_cast<std::size_t>(v)));
            }
        }
    }
    std::size_t anzahl = 0;
    for (std::size_t i = 1 + Saat; i + 1 + klav::NOTE::Groesse <= laenge && anzahl < MaxEintraege;
         i += 1 + klav::NOTE::Groesse, ++anzahl) {
        const int s = (daten[i] >> 4) % saetze, v = (daten[i] & 0x0F) % stimmen;
        stueck.saetze[static_cast<std::size_t>(s)]
            .stimmen[static_cast<std::size_t>(v)]
            .noten.push_back(klav::NOTE::ausBytes(daten + i + 1));
    }

    klav::AUSGABE a;
    a.document = dok;
    a.window = &ui;
    a.fileName = heim + "/aus.mid";
    a.mode = typ2 ? klav::MidiTyp2 : klav::MidiTyp0;
    klav::Auswahl auswahl;
    for (int s = 0; s < saetze; ++s) {
        klav::AuswahlSatz es{s, {}};
        for (int v = 0; v < stimmen; ++v)
            es.stimmen.push_back(v);
        auswahl.push_back(es);
    }
    // An export that fails says why.
    ui.letzte = 0;
    if (klav::MidiExportAuswahl(&a, auswahl, nullptr) != 1) {
        if (ui.letzte == 0) fehler();
        return 0;
    }

    klav::EingabeDatei datei(a.fileName);
    std::vector<uint8_t> bytes;
    if (!datei.offen() || !datei.LiesGanz(bytes)) fehler();
    pruefe(bytes, typ2 ? 2 : 0);
    return 0;
}
