// Device 1: FluidSynth with a General MIDI soundfont, to the audio output or into a
// WAV file through its file renderer.
#include "playback/geraete.h"
#include "playback/sequencer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <dirent.h>
#include <mutex>
#include <sys/stat.h>

namespace klav {

namespace {

constexpr int BlockFrames = 256;
constexpr double Abtastrate = 44100.0;
constexpr float VolleVerstaerkung = 0.5f;

// The library's own messages would go to standard error; the user gets ours.
void stilleMeldungen() {
    static std::once_flag einmal;
    std::call_once(einmal, [] {
        for (int stufe : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(stufe, nullptr, nullptr);
    });
}

bool istDatei(const std::string& p) {
    struct stat st {};
    return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

class FluidGeraet : public Geraet, public Klangausgabe {
  public:
    ~FluidGeraet() override {
        if (treiber_) delete_fluid_audio_driver(treiber_);
        if (datei_) delete_fluid_file_renderer(datei_);
        if (synth_) delete_fluid_synth(synth_);
        if (einst_) delete_fluid_settings(einst_);
    }

    unsigned long oeffne(const std::string& wav) {
        stilleMeldungen();
        const std::string sf = FindeSoundfont();
        if (sf.empty()) return GeraetFehler::KeinSoundfont;
        einst_ = new_fluid_settings();
        fluid_settings_setnum(einst_, "synth.sample-rate", Abtastrate);
        fluid_settings_setint(einst_, "audio.period-size", BlockFrames);
        if (!wav.empty()) {
            fluid_settings_setstr(einst_, "audio.file.name", wav.c_str());
            fluid_settings_setstr(einst_, "audio.file.type", "wav");
            fluid_settings_setstr(einst_, "audio.file.format", "s16");
        }
        synth_ = new_fluid_synth(einst_);
        if (!synth_) return GeraetFehler::KeinAudio;
        if (fluid_synth_sfload(synth_, sf.c_str(), 1) == FLUID_FAILED)
            return GeraetFehler::KeinSoundfont;
        fluid_synth_set_gain(synth_, VolleVerstaerkung);
        fluid_synth_get_reverb_group_level(synth_, 0, &hall_);
        fluid_synth_get_chorus_group_level(synth_, 0, &chorus_);
        if (!wav.empty()) {
            datei_ = new_fluid_file_renderer(synth_);
            if (!datei_) return GeraetFehler::WavFehler;
        } else {
            treiber_ = new_fluid_audio_driver(einst_, synth_);
            if (!treiber_) return GeraetFehler::KeinAudio;
        }
        return 0;
    }

    Klangausgabe& ausgabe() override { return *this; }
    void SetzeLautstaerke(int prozent, Spielwerk&) override {
        fluid_synth_set_gain(synth_, VolleVerstaerkung * static_cast<float>(prozent) / 100.0f);
    }

    double BlockMs() const override { return datei_ ? BlockFrames * 1000.0 / Abtastrate : 0; }
    bool RendereBlock() override {
        return datei_ && fluid_file_renderer_process_block(datei_) == FLUID_OK;
    }

    void Sende(uint8_t status, uint8_t d1, uint8_t d2) override {
        const int k = status & 0x0F;
        switch (status & 0xF0) {
        case 0x80:
            fluid_synth_noteoff(synth_, k, d1);
            break;
        case 0x90:
            if (d2) {
                effekteAn();
                fluid_synth_noteon(synth_, k, d1, d2);
            } else
                fluid_synth_noteoff(synth_, k, d1);
            break;
        case 0xA0:
            fluid_synth_key_pressure(synth_, k, d1, d2);
            break;
        case 0xB0:
            // The channel mode messages by the library's own calls: as controllers it
            // takes them only on a basic channel.
            if (d1 == 120)
                fluid_synth_all_sounds_off(synth_, k);
            else if (d1 == 123)
                fluid_synth_all_notes_off(synth_, k);
            else
                fluid_synth_cc(synth_, k, d1, d2);
            break;
        case 0xC0:
            fluid_synth_program_change(synth_, k, d1);
            break;
        case 0xD0:
            fluid_synth_channel_pressure(synth_, k, d1);
            break;
        case 0xE0:
            fluid_synth_pitch_bend(synth_, k, d1 | d2 << 7);
            break;
        default:
            break;
        }
    }

    // All voices end at once; reverb and chorus would still ring on for a tenth of a
    // second, so their output is muted until the next note. Their echo dies away
    // unheard meanwhile: only a restart at once (a jump while playing) still carries
    // a trace of it, under the music.
    void Verstumme() override {
        fluid_synth_all_sounds_off(synth_, -1);
        fluid_synth_set_reverb_group_level(synth_, -1, 0);
        fluid_synth_set_chorus_group_level(synth_, -1, 0);
        stumm_ = true;
    }

  private:
    void effekteAn() {
        if (!stumm_) return;
        fluid_synth_set_reverb_group_level(synth_, -1, hall_);
        fluid_synth_set_chorus_group_level(synth_, -1, chorus_);
        stumm_ = false;
    }

    fluid_settings_t* einst_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_audio_driver_t* treiber_ = nullptr;
    fluid_file_renderer_t* datei_ = nullptr;
    double hall_ = 0, chorus_ = 0; // the effects' output levels while music sounds
    bool stumm_ = false;
};

} // namespace

std::string FindeSoundfont() {
    const std::string ordner = "/usr/share/sounds/sf2/";
    for (const char* name : {"default-GM.sf2", "TimGM6mb.sf2", "FluidR3_GM.sf2"})
        if (istDatei(ordner + name)) return ordner + name;
    std::vector<std::string> andere;
    if (DIR* d = opendir(ordner.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".sf2") == 0 && istDatei(ordner + n))
                andere.push_back(ordner + n);
        }
        closedir(d);
    }
    std::sort(andere.begin(), andere.end());
    return andere.empty() ? std::string() : andere.front();
}

std::unique_ptr<Geraet> OeffneFluidSynth(const std::string& wavDatei, unsigned long& fehler) {
    auto g = std::make_unique<FluidGeraet>();
    fehler = g->oeffne(wavDatei);
    if (fehler) return nullptr;
    return g;
}

} // namespace klav
