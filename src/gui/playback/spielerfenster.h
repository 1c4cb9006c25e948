// Window 7100 "Interner MIDI-Spieler": the panel of the internal player of one device. It
// shows what the player (playback/midispieler.h) tells it and hands it every command.
#pragma once

#include "playback/midispieler.h"

#include <QDialog>

#include <map>

class QDial;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;

namespace klav {

class GuiPostfach;
class KVD;

class SpielerFenster : public QDialog, public SpielerAnsicht {
    Q_OBJECT
  public:
    SpielerFenster(Spielplan plan, Oberflaeche* ui, QWidget* parent = nullptr);
    ~SpielerFenster() override;

    MidiSpieler& spieler() { return *spieler_; }
    uint16_t geraet() const { return geraet_; }
    QToolButton* knopf(int id) const;
    QDial* lautstaerke() const { return dial_; }
    QString text(int id) const;

    void ZeigeText(int id, const std::string& text) override;
    void SetzeAktiv(int id, bool an) override;
    void SetzeGedrueckt(int id, bool gedrueckt) override;
    void SetzeLautstaerke(int wert) override;
    void Animiere(bool an) override;
    void StarteTimer(int id, unsigned long ms) override;
    void StoppeTimer(int id) override;
    void Nachreichen(std::function<void()> f) override;

    // "~Ende", Escape and closing the window.
    void done(int r) override;

  signals:
    void beendet(SpielerFenster* fenster);

  private:
    // "In WAV-Datei spielen...": the file asked for, the player opened on it.
    void waehleKlangdatei();

    Oberflaeche* ui_;
    uint16_t geraet_;
    std::unique_ptr<MidiSpieler> spieler_;
    std::map<int, QToolButton*> knoepfe_;
    std::map<int, QLineEdit*> felder_;
    QLabel* status_;
    QLabel* zeit_;
    QDial* dial_;
    QPushButton* inDatei_;
    std::map<int, QTimer*> timer_;
    QTimer* animation_;
    GuiPostfach* postfach_; // the device's end notices
    int bild_ = 0;
    bool setzt_ = false; // the player sets a control: no command back to it
};

// Commands 700+n and 1700+n: the job's movements written under the progress dialog,
// then the player window of the device (a window the device already has is ended
// first). Null when nothing plays.
SpielerFenster* SpielerBefehl(QWidget* owner, const AUSGABE& job);
// Ends the player window of a device (1-based; 0 the default device) if it has one.
void SchliesseSpielerFenster(KVD* dok, int geraet);

} // namespace klav
