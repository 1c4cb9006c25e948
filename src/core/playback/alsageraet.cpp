// Devices 2..: the writable ports of the ALSA sequencer, fed by our own player.
#include "playback/geraete.h"
#include "playback/sequencer.h"

#include <alsa/asoundlib.h>

#include <sys/stat.h>

namespace klav {

namespace {

// Without the sequencer's device file the library would only complain; no port
// exists then.
bool sequencerDa() {
    struct stat st {};
    return stat("/dev/snd/seq", &st) == 0;
}

class SystemPorts : public AlsaPorts {
  public:
    bool Vorhanden() override { return sequencerDa(); }
    // Opens a short-lived client of its own just for the query; if that fails the list is empty.
    std::vector<AlsaPort> Liste() override {
        std::vector<AlsaPort> ports;
        snd_seq_t* seq = nullptr;
        if (!sequencerDa() || snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0)
            return ports;
        const int selbst = snd_seq_client_id(seq);
        snd_seq_client_info_t* ci;
        snd_seq_port_info_t* pi;
        // Allocated on the stack, so these two need no release on leaving the function.
        snd_seq_client_info_alloca(&ci);
        snd_seq_port_info_alloca(&pi);
        // The query looks for the next higher number, so -1 makes it begin with client 0; the
        // ports below start the same way.
        snd_seq_client_info_set_client(ci, -1);
        while (snd_seq_query_next_client(seq, ci) >= 0) {
            const int client = snd_seq_client_info_get_client(ci);
            // The query also meets our own client, and the system client carries timer and
            // announcements, not an instrument.
            if (client == selbst || client == SND_SEQ_CLIENT_SYSTEM) continue;
            snd_seq_port_info_set_client(pi, client);
            snd_seq_port_info_set_port(pi, -1);
            while (snd_seq_query_next_port(seq, pi) >= 0) {
                constexpr unsigned schreibbar =
                    SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
                // Both bits are needed: one lets events be written to the port, the other lets
                // oeffne connect to it by subscription.
                if ((snd_seq_port_info_get_capability(pi) & schreibbar) != schreibbar) continue;
                AlsaPort p;
                p.client = client;
                p.port = snd_seq_port_info_get_port(pi);
                p.name = snd_seq_port_info_get_name(pi);
                ports.push_back(p);
            }
        }
        snd_seq_close(seq);
        return ports;
    }
};

// Is device and sound target in one, and owns the sequencer handle from oeffne until its
// destruction.
class AlsaGeraet : public Geraet, public Klangausgabe {
  public:
    ~AlsaGeraet() override {
        if (seq_) snd_seq_close(seq_);
    }

    unsigned long oeffne(const AlsaPort& ziel) {
        if (!sequencerDa() || snd_seq_open(&seq_, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) {
            // Keeps the destructor from closing a handle that was never opened.
            seq_ = nullptr;
            return GeraetFehler::KeinAlsa;
        }
        snd_seq_set_client_name(seq_, "Klavaro");
        // Readable and subscribable, because our port is the source from which the target
        // receives.
        port_ = snd_seq_create_simple_port(
            seq_, "Klavaro", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
            SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        // After a failure here the handle stays open; the destructor closes it when OeffneAlsaPort
        // drops the device.
        if (port_ < 0 || snd_seq_connect_to(seq_, port_, ziel.client, ziel.port) < 0)
            return GeraetFehler::PortFehler;
        return 0;
    }

    Klangausgabe& ausgabe() override { return *this; }
    // The channel volume of every channel: what the port plays is not ours to scale.
    void SetzeLautstaerke(int prozent, Spielwerk& werk) override {
        // Controller 7 is the channel volume. The percentage is scaled to seven bits and rounded
        // down: 100 gives 127, 50 gives 63.
        for (int k = 0; k < 16; ++k)
            werk.Sende(static_cast<uint8_t>(0xB0 | k), 7,
                       static_cast<uint8_t>(prozent * 127 / 100));
    }

    void Sende(uint8_t status, uint8_t d1, uint8_t d2) override {
        snd_seq_event_t ev;
        snd_seq_ev_clear(&ev);
        snd_seq_ev_set_source(&ev, port_);
        // Addressed to the subscribers, which is the port connected in oeffne.
        snd_seq_ev_set_subs(&ev);
        // Bypasses any queue: the player already sends each event at its moment.
        snd_seq_ev_set_direct(&ev);
        const int k = status & 0x0F;
        switch (status & 0xF0) {
        case 0x80:
            snd_seq_ev_set_noteoff(&ev, k, d1, d2);
            break;
        case 0x90:
            snd_seq_ev_set_noteon(&ev, k, d1, d2);
            break;
        case 0xA0:
            snd_seq_ev_set_keypress(&ev, k, d1, d2);
            break;
        case 0xB0:
            snd_seq_ev_set_controller(&ev, k, d1, d2);
            break;
        case 0xC0:
            snd_seq_ev_set_pgmchange(&ev, k, d1);
            break;
        case 0xD0:
            snd_seq_ev_set_chanpress(&ev, k, d1);
            break;
        case 0xE0:
            // The two 7-bit halves make 0 to 16383, while ALSA wants a signed value around 0:
            // bytes 0 and 64 give 8192 - 8192 = 0, bytes 127 and 127 give 8191.
            snd_seq_ev_set_pitchbend(&ev, k, (d1 | d2 << 7) - 8192);
            break;
        default:
            // System messages have no channel and are dropped.
            return;
        }
        // Goes out without the output buffer, so no drain call has to follow.
        snd_seq_event_output_direct(seq_, &ev);
    }

  private:
    snd_seq_t* seq_ = nullptr;
    int port_ = -1;
};

} // namespace

AlsaPorts& SystemAlsaPorts() {
    static SystemPorts ports;
    return ports;
}

std::unique_ptr<Geraet> OeffneAlsaPort(const AlsaPort& ziel, unsigned long& fehler) {
    auto g = std::make_unique<AlsaGeraet>();
    fehler = g->oeffne(ziel);
    // On failure the caller gets null and the reason in fehler; on success fehler is 0.
    if (fehler) return nullptr;
    return g;
}

} // namespace klav
