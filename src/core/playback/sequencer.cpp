/*
 * Opens a sequencer device by its number, plays standard MIDI files on it and reports failures to
 * the user as messages. The constructor picks the device in oeffne, puts a Spielwerk on its output
 * and loads the file; the transport commands then pass through befehl, which refuses them when
 * nothing is open. ListeGeraete and oeffne must number the devices alike, as the position in the
 * list is the number given back later. The WAV path, the device source and the switch for no audio
 * output are process-wide, the first two under one mutex.
 */
#include "playback/sequencer.h"

#include "common/oberflaeche.h"
#include "common/textids.h"
#include "playback/abspieleinstellungen.h"
#include "playback/geraete.h"

#include <atomic>
#include <mutex>

namespace klav {

namespace {
constexpr uint16_t Synthesizer = 1;

// The process-wide choices of where sound goes and which devices there are.
std::mutex klangdateiMutex;
std::string klangdatei;
std::function<SequencerListe()> geraeteQuelle;
std::atomic<bool> ohneTonausgabe{false};

// A code without a text of its own still gets a general message.
int textVon(unsigned long code) {
    switch (code) {
    case GeraetFehler::KeinAudio:
        return txt::GeraetKeinAudio;
    case GeraetFehler::KeinSoundfont:
        return txt::GeraetKeinSoundfont;
    case GeraetFehler::KeinAlsa:
        return txt::GeraetKeinAlsa;
    case GeraetFehler::DateiFehler:
        return txt::GeraetDateiFehler;
    case GeraetFehler::PortFehler:
        return txt::GeraetPortFehler;
    case GeraetFehler::KeinGeraet:
        return txt::GeraetUnbekannt;
    case GeraetFehler::WavFehler:
        return txt::GeraetWavFehler;
    case GeraetFehler::NichtOffen:
        return txt::GeraetNichtOffen;
    default:
        return txt::GeraetFehlerOhneText;
    }
}
} // namespace

void SetzeOhneTonausgabe(bool ohne) {
    ohneTonausgabe = ohne;
}

void SetzeKlangdatei(const std::string& wavDatei) {
    std::lock_guard<std::mutex> l(klangdateiMutex);
    klangdatei = wavDatei;
}

// A path set for the process wins over the one in the profile. The lock is released before the
// profile is read. Empty means that no file is wanted and the sound goes to the audio output.
std::string Klangdatei(Oberflaeche* ui) {
    {
        std::lock_guard<std::mutex> l(klangdateiMutex);
        if (!klangdatei.empty()) return klangdatei;
    }
    KLANGDATEI k;
    return HoleIniKlangdatei(ui, k) ? k.pfad() : std::string();
}

SequencerListe HoleSequencer(AlsaPorts& alsa) {
    return ListeGeraete(!FindeSoundfont().empty(), alsa);
}

// Device numbers are positions in this list counted from 1. With the synthesizer listed, the first
// ALSA port is device 2; without it, device 1. A port is named by its address first, such as
// "128:0 Name".
SequencerListe ListeGeraete(bool synthesizer, AlsaPorts& alsa) {
    SequencerListe liste;
    if (synthesizer) liste.namen.push_back("FluidSynth");
    if (alsa.Vorhanden())
        for (const AlsaPort& p : alsa.Liste())
            liste.namen.push_back(std::to_string(p.client) + ":" + std::to_string(p.port) + " " +
                                  p.name);
    liste.anzahl = static_cast<uint16_t>(liste.namen.size());
    return liste;
}

void SetzeGeraeteQuelle(std::function<SequencerListe()> quelle) {
    std::lock_guard<std::mutex> l(klangdateiMutex);
    geraeteQuelle = std::move(quelle);
}

// The source is copied under the lock and called outside it, because the mutex is not recursive
// and a source that sets a path or another source would block itself.
SequencerListe HoleSequencer() {
    std::function<SequencerListe()> quelle;
    {
        std::lock_guard<std::mutex> l(klangdateiMutex);
        quelle = geraeteQuelle;
    }
    return quelle ? quelle() : HoleSequencer(SystemAlsaPorts());
}

bool MMPMInst() {
    return HoleSequencer().anzahl > 0;
}

void ShowMCIErrorMessage(Oberflaeche* ui, unsigned long code) {
    Melde(ui, textVon(code), Symbol::Fehler, Knoepfe::Abbruch);
}

MMPM::MMPM(Oberflaeche* owner, const std::string& datei, uint16_t geraet) : owner_(owner) {
    oeffne(datei, geraet, SystemAlsaPorts());
}

MMPM::MMPM(Oberflaeche* owner, const std::string& datei, uint16_t geraet, AlsaPorts& alsa)
    : owner_(owner) {
    oeffne(datei, geraet, alsa);
}

// On failure werk_ and geraet_ stay empty, deviceId_ is 0 and fehler_ is set; nothing is thrown
// here, so the caller has to ask deviceId(). The wait pointer is shown during the opening if there
// is an owner.
void MMPM::oeffne(const std::string& datei, uint16_t geraet, AlsaPorts& alsa) {
    owner_ ? owner_->Wartezeiger(true) : void();
    unsigned long fehler = GeraetFehler::KeinGeraet;
    // Device 1 is the synthesizer only where a soundfont makes it listed.
    const bool synth = !FindeSoundfont().empty();
    if (geraet == Synthesizer && synth) {
        const std::string wav = Klangdatei(owner_);
        // The switch for no audio output does not matter when a WAV file is set, since rendering
        // needs no output.
        if (wav.empty() && ohneTonausgabe)
            fehler = GeraetFehler::KeinAudio;
        else
            geraet_ = OeffneFluidSynth(wav, fehler);
    } else if (geraet >= 1) {
        // Turns the device number into an index of the port list: device 3 is port index 1 with
        // the synthesizer and 2 without. It cannot fall below 0, because device 1 with a
        // synthesizer was taken by the branch above. A number past the list leaves KeinGeraet
        // standing.
        const std::size_t n = geraet - 1 - (synth ? 1 : 0);
        if (!alsa.Vorhanden()) {
            fehler = GeraetFehler::KeinAlsa;
        } else {
            const std::vector<AlsaPort> ports = alsa.Liste();
            if (n < ports.size()) geraet_ = OeffneAlsaPort(ports[n], fehler);
        }
    } else if (!synth) {
        fehler = GeraetFehler::KeinSoundfont;
    }
    if (geraet_) {
        werk_ = std::make_unique<Spielwerk>(geraet_->ausgabe());
        deviceId_ = geraet;
        // A device whose first file cannot be loaded is closed again, so an open MMPM has a file.
        // The Spielwerk goes before the device whose output it was given.
        if (!Load(datei)) {
            werk_.reset();
            geraet_.reset();
            deviceId_ = 0;
        }
    }
    owner_ ? owner_->Wartezeiger(false) : void();
    // When only the file failed, Load has already shown its message and a synthesizer opened well
    // has left fehler at 0; fehler_ still gets a code, but no second message appears.
    if (!geraet_) fehler_ = fehler ? fehler : GeraetFehler::KeinGeraet;
    if (!geraet_ && fehler) ShowMCIErrorMessage(owner_, fehler);
}

MMPM::~MMPM() {
    werk_.reset();
    geraet_.reset();
    deviceId_ = 0;
}

// Shows a message for a code other than 0 and returns whether there was none, so callers can
// report and return false in one step.
bool MMPM::pruefe(unsigned long fehler) {
    if (fehler) ShowMCIErrorMessage(owner_, fehler);
    return fehler == 0;
}

// The file is read completely before it is handed over: if reading fails, the previous music and
// elementName_ stay as they were.
bool MMPM::Load(const std::string& datei) {
    if (!werk_) return pruefe(GeraetFehler::NichtOffen);
    SmfInhalt inhalt;
    if (!LadeSmf(datei, inhalt)) return pruefe(GeraetFehler::DateiFehler);
    werk_->Lade(std::move(inhalt));
    elementName_ = datei;
    return true;
}

bool MMPM::CanSetVolume() {
    return werk_ != nullptr;
}

bool MMPM::SetMidiVolume(uint16_t prozent, unsigned long mute) {
    if (!werk_) return pruefe(GeraetFehler::NichtOffen);
    // Values above 100 count as 100, and any mute other than 0 gives level 0.
    pegel_ = mute ? 0 : std::min<uint16_t>(prozent, 100);
    geraet_->SetzeLautstaerke(pegel_, *werk_);
    return true;
}

bool MMPM::Play(std::function<void()> fertig, unsigned long pauseMs, bool nachStille) {
    return befehl([&](Spielwerk& w) {
        w.Spiele(std::move(fertig), static_cast<double>(pauseMs), nachStille);
    });
}

// Runs f at once, before returning; that is why Play may capture its arguments by reference and
// move the callback out.
bool MMPM::befehl(const std::function<void(Spielwerk&)>& f) {
    if (!werk_) return pruefe(GeraetFehler::NichtOffen);
    f(*werk_);
    return true;
}

bool MMPM::Stop() {
    return befehl([](Spielwerk& w) { w.Stop(); });
}
bool MMPM::Pause() {
    return befehl([](Spielwerk& w) { w.Pause(); });
}
bool MMPM::Resume() {
    return befehl([](Spielwerk& w) { w.Weiter(); });
}
bool MMPM::Rewind() {
    return befehl([](Spielwerk& w) { w.Seek(0); });
}
bool MMPM::FastF() {
    return befehl([](Spielwerk& w) { w.Seek(w.LaengeMs()); });
}

bool MMPM::Seek(unsigned long ms) {
    return befehl([ms](Spielwerk& w) { w.Seek(static_cast<double>(ms)); });
}

unsigned long MMPM::Tell() {
    if (!werk_) return pruefe(GeraetFehler::NichtOffen), 0;
    // Rounded to the nearest ms just as MIDILaenge is, so at the end both give the same number and
    // a comparison of the two recognises the end.
    return static_cast<unsigned long>(werk_->Tell() + 0.5);
}

unsigned long MMPM::MIDILaenge() {
    if (!werk_) return pruefe(GeraetFehler::NichtOffen), 0;
    return static_cast<unsigned long>(werk_->LaengeMs() + 0.5);
}

// Unlike Tell, this shows no message when nothing is open, and neither does Klingend.
bool MMPM::Spielt() {
    return werk_ && werk_->zustand() == Abspieler::Zustand::Spielt;
}

int MMPM::Klingend() {
    return werk_ ? werk_->Klingend() : 0;
}

// Null when the device did not open or playing was refused; the message has been shown by then.
// The caller owns the result and must keep it while the music plays, as destroying it closes the
// device.
std::unique_ptr<MMPM> SpieleDatei(Oberflaeche* ui, const std::string& datei, uint16_t geraet,
                                  std::function<void()> fertig) {
    auto m = std::make_unique<MMPM>(ui, datei, geraet);
    if (!m->deviceId() || !m->Play(std::move(fertig))) return nullptr;
    return m;
}

} // namespace klav
