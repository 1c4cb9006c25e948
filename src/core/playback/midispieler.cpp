/*
 * Plays the marked movements of a document one after another and drives the buttons, texts and
 * timers of the player window. BaueSpielplan makes the plan, Oeffne opens the device on the first
 * movement, and Befehl, Timer and satzEnde then move between the states. A null mmpm_ stands for
 * "no device" throughout, so the commands check it before they touch the sound. End notices start
 * on the device's thread and reach satzEnde through Nachreichen on the window's thread, where
 * lauf_ and lebt_ sort out the stale ones. Beende has to run for the files to be deleted and the
 * settings saved; the destructor does neither.
 */
#include "playback/midispieler.h"

#include "common/oberflaeche.h"
#include "common/texte.h"
#include "midi/midi_exp.h"
#include "score/kvd.h"
#include "workspace/ausgabe.h"
#include "workspace/schnappschuss.h"

#include <algorithm>
#include <cstdio>

namespace klav {

namespace sp = spieler;

// Movements without a marked voice get no entry, so an index into saetze is not a movement number:
// with only movements 2 and 4 marked, index 1 is movement 4. A movement the document cannot find
// keeps its entry with an empty title.
Spielplan BaueSpielplan(const KVD& dok, const AUSGABE& job, uint16_t geraet) {
    Spielplan p;
    p.titel = dok.piece.title();
    p.komponist = dok.piece.composer();
    p.geraet = geraet;
    for (const AuswahlSatz& s : MarkierteAuswahl(job)) {
        if (s.stimmen.empty()) continue;
        const SATZ* satz = dok.HoleSatz(s.satz);
        p.saetze.push_back({s.satz, satz ? satz->title() : std::string(),
                            SatzDateiName(job.fileName, s.satz, job.device)});
    }
    return p;
}

MidiSpieler::MidiSpieler(Spielplan plan, SpielerAnsicht& ansicht, Oberflaeche* ui)
    : plan_(std::move(plan)), ansicht_(ansicht), ui_(ui), lebt_(std::make_shared<bool>(true)) {}

// The flag falls before the device closes, so an end notice still queued in the window finds it
// false or gone and does not call into the destroyed player.
MidiSpieler::~MidiSpieler() {
    *lebt_ = false;
    mmpm_.reset();
}

// Only the two pause texts are used as a format with the seconds; the others are shown as they are
// and sekunden is ignored.
void MidiSpieler::setzeZustand(int id, int sekunden) {
    zustand_ = id;
    std::string t = Text(id);
    if (id == txt::SpielerSatzpause || id == txt::SpielerPauseVorStart) {
        char puffer[64];
        std::snprintf(puffer, sizeof puffer, Text(id), sekunden);
        t = puffer;
    }
    ansicht_.ZeigeText(sp::Status, t);
}

// Switching the sound off mutes the device but leaves the volume in ini_, so switching it on again
// brings back the old level. Without a device this does nothing, and callers need not check.
void MidiSpieler::lautstaerke() {
    if (mmpm_) mmpm_->SetMidiVolume(ini_.volume(), ini_.soundOn() ? 0 : 1);
}

// Whole seconds, cut and not rounded: 125400 ms gives 125 s and is shown as 2 minutes and 5
// seconds. Without a device both times are 0.
void MidiSpieler::zeit() {
    const long pos = mmpm_ ? static_cast<long>(mmpm_->Tell() / 1000) : 0;
    const long len = mmpm_ ? static_cast<long>(mmpm_->MIDILaenge() / 1000) : 0;
    char puffer[128];
    std::snprintf(puffer, sizeof puffer, Text(txt::SpielerZeit), pos / 60, pos % 60, len / 60,
                  len % 60);
    ansicht_.ZeigeText(sp::Zeit, puffer);
}

void MidiSpieler::zeigeSatz() {
    ansicht_.ZeigeText(sp::SatzTitel,
                       plan_.saetze.empty() ? std::string() : plan_.saetze[aktuell_].titel);
}

void MidiSpieler::Oeffne() {
    HoleIniPlayINI(ui_, ini_, plan_.geraet);
    HoleIniPauseAbspielen(ui_, pausen_);
    aktuell_ = 0;
    ansicht_.SetzeAktiv(sp::VorigerSatz, false);
    ansicht_.SetzeAktiv(sp::NaechsterSatz, plan_.saetze.size() > 1);
    ansicht_.SetzeAktiv(sp::Stop, false);
    ansicht_.SetzeAktiv(sp::Pause, false);
    unsigned long fehler = 0;
    if (!plan_.saetze.empty()) {
        mmpm_ = std::make_unique<MMPM>(ui_, plan_.saetze[0].datei, plan_.geraet);
        // The code is read before the object is dropped, since the offer of a WAV file below
        // depends on it. A device id of 0 means the opening failed.
        fehler = mmpm_->fehler();
        if (!mmpm_->deviceId()) mmpm_.reset();
    }
    // Without a sound output the synthesizer can still play into a file.
    inDatei_ = !mmpm_ && fehler == GeraetFehler::KeinAudio && plan_.geraet == 1;
    ansicht_.SetzeAktiv(sp::InDatei, inDatei_);
    if (mmpm_) {
        bereit();
    } else {
        for (int id : {sp::Spielen, sp::Anfang, sp::Zurueck, sp::Vor})
            ansicht_.SetzeAktiv(id, false);
        setzeZustand(plan_.saetze.empty() ? txt::SpielerStop : txt::SpielerKeinKlang);
    }
    lautstaerke();
    ansicht_.SetzeGedrueckt(sp::Ton, ini_.soundOn() != 0);
    ansicht_.SetzeAktiv(sp::Lautstaerke, ini_.soundOn() != 0);
    zeit();
    ansicht_.StarteTimer(sp::ZeitTimer, sp::ZeitTakt);
    ansicht_.SetzeLautstaerke(ini_.volume());
    ansicht_.ZeigeText(sp::Titel, plan_.titel);
    ansicht_.ZeigeText(sp::Komponist, plan_.komponist);
    zeigeSatz();
}

void MidiSpieler::bereit() {
    for (int id : {sp::Spielen, sp::Anfang, sp::Zurueck, sp::Vor})
        ansicht_.SetzeAktiv(id, true);
    setzeZustand(txt::SpielerStop);
}

// Usable only while no device is open and the plan has a movement. If the device fails to open,
// mmpm_ goes back to null and inDatei_ stays set, so another file can be tried.
bool MidiSpieler::SpieleInDatei(const std::string& wav) {
    if (beendet_ || mmpm_ || wav.empty() || plan_.saetze.empty()) return false;
    // The record holds 259 bytes; a name cut short would be another file.
    if (wav.size() >= 260) {
        Melde(ui_, txt::KlangdateiZuLang, Symbol::Fehler, Knoepfe::Ok);
        return false;
    }
    KLANGDATEI k;
    k.setPfad(wav);
    // The path must be in the profile before the MMPM is made: its constructor takes no WAV name
    // and looks it up through Klangdatei.
    if (!SchreibeIniKlangdatei(ui_, k)) return false;
    mmpm_ = std::make_unique<MMPM>(ui_, plan_.saetze[aktuell_].datei, plan_.geraet);
    if (!mmpm_->deviceId()) {
        mmpm_.reset();
        return false;
    }
    inDatei_ = false;
    ansicht_.SetzeAktiv(sp::InDatei, false);
    bereit();
    lautstaerke();
    zeit();
    return true;
}

// Does nothing unless the movement stands at its end, so Play after Stop goes on from where it
// stopped. At the end of the last of three movements (aktuell_ 2) it loads the first again; at the
// end of the second it only rewinds that one.
void MidiSpieler::vonVorn() {
    if (!mmpm_) return;
    const unsigned long laenge = mmpm_->MIDILaenge();
    if (mmpm_->Tell() < laenge) return;
    const int n = static_cast<int>(plan_.saetze.size());
    if (aktuell_ + 1 >= n && aktuell_ > 0) {
        aktuell_ = 0;
        ansicht_.SetzeAktiv(sp::VorigerSatz, false);
        ansicht_.SetzeAktiv(sp::NaechsterSatz, n > 1);
        zeigeSatz();
        mmpm_->Stop();
        mmpm_->Load(plan_.saetze[0].datei);
    }
    mmpm_->Rewind();
    zeit();
}

// Each request takes a new number, and satzEnde drops a notice carrying an older one, such as one
// queued just before a jump started the music again. The outer callback runs on the device's
// thread and uses only the captured view, not the player, which may be gone by then; the view must
// therefore outlive the device. Whether the player still lives is checked on the window's thread.
void MidiSpieler::spiele(unsigned long pauseMs, bool nachStille) {
    lautstaerke();
    if (!mmpm_) return;
    const unsigned lauf = ++lauf_;
    std::weak_ptr<bool> lebt = lebt_;
    SpielerAnsicht* ansicht = &ansicht_;
    mmpm_->Play(
        [this, lauf, lebt, ansicht] {
            ansicht->Nachreichen([this, lauf, lebt] {
                if (auto l = lebt.lock(); l && *l) satzEnde(lauf);
            });
        },
        pauseMs, nachStille);
}

bool MidiSpieler::inPause() const {
    return zustand_ == txt::SpielerSatzpause || zustand_ == txt::SpielerPauseVorStart;
}

// Also used without a device, when a movement is chosen: the buttons then stay off and the state
// says that there is no sound.
void MidiSpieler::stop() {
    const bool offen = mmpm_ != nullptr;
    setzeZustand(offen ? txt::SpielerStop : txt::SpielerKeinKlang);
    ansicht_.SetzeAktiv(sp::Pause, false);
    ansicht_.SetzeAktiv(sp::Stop, false);
    ansicht_.SetzeAktiv(sp::Spielen, offen);
    ansicht_.SetzeAktiv(sp::Zurueck, offen);
    ansicht_.SetzeAktiv(sp::Vor, offen);
    pausiert_ = false;
    ansicht_.SetzeGedrueckt(sp::Pause, false);
    ansicht_.Animiere(false);
    if (mmpm_) mmpm_->Stop();
}

// Changes only the index and the two movement buttons; loading and showing the title are left to
// the caller. Past either end nothing changes. With three movements, going from index 1 to 2
// disables "next", as 3 is out of range, and enables "previous".
void MidiSpieler::wechsle(int richtung) {
    const int n = static_cast<int>(plan_.saetze.size());
    const int neu = aktuell_ + richtung;
    if (neu < 0 || neu >= n) return;
    aktuell_ = neu;
    const int weiter = richtung > 0 ? sp::NaechsterSatz : sp::VorigerSatz;
    ansicht_.SetzeAktiv(weiter, neu + richtung >= 0 && neu + richtung < n);
    ansicht_.SetzeAktiv(richtung > 0 ? sp::VorigerSatz : sp::NaechsterSatz, true);
}

void MidiSpieler::Befehl(int id) {
    if (beendet_) return;
    switch (id) {
    case sp::Spielen:
        // Without a device nothing plays, and the window does not say it does.
        if (!mmpm_) return;
        // Must come before spiele: from the end of a movement there would be nothing left to play.
        vonVorn();
        ansicht_.SetzeAktiv(sp::Pause, true);
        ansicht_.SetzeAktiv(sp::Stop, true);
        ansicht_.SetzeAktiv(sp::Zurueck, true);
        ansicht_.SetzeAktiv(sp::Vor, true);
        ansicht_.SetzeAktiv(sp::Spielen, false);
        if (!pausen_.pauseBeforeStart()) {
            setzeZustand(txt::SpielerSpielen);
            spiele();
            ansicht_.Animiere(true);
        } else {
            // The device counts the pause itself; the timer only tells the window.
            spiele(pausen_.secondsBeforeStart() * 1000ul);
            ansicht_.StarteTimer(sp::PausenTimer, pausen_.secondsBeforeStart() * 1000ul);
            setzeZustand(txt::SpielerPauseVorStart, pausen_.secondsBeforeStart());
        }
        return;
    case sp::Pause:
        pausiert_ = !pausiert_;
        ansicht_.SetzeGedrueckt(sp::Pause, pausiert_);
        if (pausiert_) {
            setzeZustand(txt::SpielerPause);
            if (mmpm_) mmpm_->Pause();
        } else {
            setzeZustand(txt::SpielerSpielen);
            if (mmpm_) mmpm_->Resume();
        }
        ansicht_.Animiere(!pausiert_);
        ansicht_.SetzeAktiv(sp::Stop, true);
        ansicht_.SetzeAktiv(sp::Spielen, false);
        // Jumping is locked while paused, because a seek stops the device and there would be
        // nothing to resume.
        ansicht_.SetzeAktiv(sp::Zurueck, !pausiert_);
        ansicht_.SetzeAktiv(sp::Vor, !pausiert_);
        return;
    case sp::Stop:
        return stop();
    case sp::Anfang:
        stop();
        if (mmpm_) mmpm_->Rewind();
        return zeit();
    case sp::Zurueck:
    case sp::Vor:
        if (mmpm_) {
            const unsigned long pos = mmpm_->Tell();
            // The comparison keeps the unsigned subtraction from wrapping: from 7200 ms back goes
            // to 2200, from 5000 or less to 0. Forward, a jump that would reach the end goes
            // exactly to the end.
            if (id == sp::Zurueck)
                mmpm_->Seek(pos < sp::Sprung + 1 ? 0 : pos - sp::Sprung);
            else if (pos + sp::Sprung < mmpm_->MIDILaenge())
                mmpm_->Seek(pos + sp::Sprung);
            else
                mmpm_->FastF();
            // A seek leaves the device stopped, so playing has to be started again. During a pause
            // between movements this is left to the pause timer.
            if (zustand_ == txt::SpielerSpielen) spiele();
        }
        if (id == sp::Zurueck && zustand_ != txt::SpielerSpielen && zustand_ != txt::SpielerPause)
            ansicht_.SetzeAktiv(sp::Spielen, true);
        return zeit();
    case sp::VorigerSatz:
    case sp::NaechsterSatz: {
        const int vorher = aktuell_;
        wechsle(id == sp::NaechsterSatz ? 1 : -1);
        // At the first or last movement the command ends here, before stop(), so the music playing
        // is not interrupted.
        if (aktuell_ == vorher) return;
        stop();
        zeigeSatz();
        if (mmpm_) {
            mmpm_->Stop();
            mmpm_->Load(plan_.saetze[aktuell_].datei);
        }
        return zeit();
    }
    case sp::Ton:
        ini_.setSoundOn(ini_.soundOn() ? 0 : 1);
        ansicht_.SetzeGedrueckt(sp::Ton, ini_.soundOn() != 0);
        ansicht_.SetzeAktiv(sp::Lautstaerke, ini_.soundOn() != 0);
        return lautstaerke();
    case sp::Ende:
        return Beende();
    default:
        return;
    }
}

void MidiSpieler::Lautstaerke(int wert) {
    // Bounded before the cast, since a negative value would wrap to a large one: -5 becomes 0, not
    // 65531.
    ini_.setVolume(static_cast<uint16_t>(std::clamp(wert, 0, 100)));
    lautstaerke();
}

// Runs on the window's thread when a movement has played to its end. After the last one aktuell_
// stays there, and the next Play goes back to the start through vonVorn; otherwise the next
// movement is loaded and started, with or without a pause.
void MidiSpieler::satzEnde(unsigned lauf) {
    // A movement shorter than the window timer's delay may end before the window
    // has shown that it plays.
    if (beendet_ || lauf != lauf_ || (zustand_ != txt::SpielerSpielen && !inPause())) return;
    // A pause timer still running from before this movement would otherwise end the coming pause
    // in the window too early.
    ansicht_.StoppeTimer(sp::PausenTimer);
    const int n = static_cast<int>(plan_.saetze.size());
    if (aktuell_ + 1 >= n) {
        ansicht_.SetzeAktiv(sp::NaechsterSatz, false);
        ansicht_.Animiere(false);
        if (mmpm_) mmpm_->Stop();
        setzeZustand(txt::SpielerStop);
        ansicht_.SetzeAktiv(sp::Stop, false);
        ansicht_.SetzeAktiv(sp::Pause, false);
        // Play again: from the beginning of the piece.
        ansicht_.SetzeAktiv(sp::Spielen, true);
        pausiert_ = false;
        ansicht_.SetzeGedrueckt(sp::Pause, false);
        return;
    }
    wechsle(1);
    zeigeSatz();
    if (mmpm_) {
        mmpm_->Stop();
        mmpm_->Load(plan_.saetze[aktuell_].datei);
    }
    zeit();
    if (!pausen_.pauseBetween()) {
        spiele();
        return;
    }
    // Counted on the device from the end of the music: the silence between the
    // movements is as long as set, however late this notice came.
    spiele(pausen_.secondsBetween() * 1000ul, true);
    // Device and window count separately: with 3 seconds set, both get 3000 ms, but the device
    // counts from the end of the music and the timer from here. Pause stays disabled until the
    // timer fires.
    ansicht_.StarteTimer(sp::PausenTimer, pausen_.secondsBetween() * 1000ul);
    ansicht_.SetzeAktiv(sp::Pause, false);
    setzeZustand(txt::SpielerSatzpause, pausen_.secondsBetween());
    ansicht_.Animiere(false);
}

void MidiSpieler::Timer(int id) {
    if (id == sp::ZeitTimer) return zeit();
    if (id != sp::PausenTimer) return;
    ansicht_.StoppeTimer(sp::PausenTimer);
    // After a stop or a change of movement the timer may still fire; the state is then no pause,
    // and the tick must not start the music.
    if (!inPause()) return;
    // The device began by itself; only a jump during the pause has stopped it.
    if (!mmpm_ || !mmpm_->Spielt()) spiele();
    ansicht_.SetzeAktiv(sp::Pause, true);
    setzeZustand(txt::SpielerSpielen);
    ansicht_.Animiere(true);
}

// A second call returns at once. beendet_ is set first, so commands and end notices arriving later
// are ignored.
void MidiSpieler::Beende() {
    if (beendet_) return;
    beendet_ = true;
    if (mmpm_) mmpm_->Stop();
    // The device is closed before its files are deleted. The files of all movements go, played or
    // not.
    mmpm_.reset();
    for (const SpielSatz& s : plan_.saetze)
        std::remove(s.datei.c_str());
    SchreibeIniPlayINI(ui_, ini_, plan_.geraet);
    ansicht_.StoppeTimer(sp::ZeitTimer);
    ansicht_.StoppeTimer(sp::PausenTimer);
}

} // namespace klav
