// KVD: the document object, one open piece.
#pragma once

#include "common/oberflaeche.h"
#include "score/beobachter.h"
#include "score/stueck.h"
#include "score/vorgaben.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace klav {

class SichereDatei;
class Verlauf;

constexpr int MaxSaetze = 255;
constexpr int MaxStimmen = 255;

enum class Ladeart : char { KVD2 = 0, KVD1 = 1, MIDI = 2, MusicXML = 3 };

class KVD {
  public:
    // A new empty piece on the given defaults; a loader (score/lader.h) fills it.
    explicit KVD(Oberflaeche* ui, DokumentVorgaben vorgaben = {});
    ~KVD();
    KVD(const KVD&) = delete;
    KVD& operator=(const KVD&) = delete;

    int StandardDateiName() const;
    // sicherungsKopie: the old file is kept as ".BAK" (the caller reads the setting).
    // 1 when saved; 0 after the one message of the failure (558, or 501 when the new
    // name was taken meanwhile), the document still modified and, for SichernAls,
    // under its old name. SichernAls is 1 also when the user kept an existing file.
    int Sichern(bool sicherungsKopie);
    int SichernAls(Oberflaeche* ui, const std::string& file, bool sicherungsKopie);
    void SetzeVeraendert();

    int NeuerSatz(Oberflaeche* ui, int pos);
    SATZ* HoleSatz(int s);
    const SATZ* HoleSatz(int s) const;
    int LoescheSatz(Oberflaeche* ui, int s);
    int SetzeSatzOffen(int s, bool offen);
    uint8_t HoleSatzAnzahl() const { return static_cast<uint8_t>(piece.saetze.size()); }
    // voiceCount, or 255 when the movement does not exist.
    uint8_t HoleStimmenAnzahl(int s) const;
    int NeueStimme(Oberflaeche* ui, int s, int pos);
    STIMME* HoleStimme(int s, int v);
    const STIMME* HoleStimme(int s, int v) const;
    int LoescheStimme(Oberflaeche* ui, int s, int v);

    unsigned long HoleNotenAnzahl(int s, int v) const;
    // The entry array of a voice, edited in place; null when the voice does not exist.
    // Whoever edits it in place reports the change with NotenGeaendert.
    std::vector<NOTE>* HoleNoten(int s, int v);
    int SetzeNotenAnzahl(int s, int v, unsigned long n);
    int SetzeNoten(int s, int v, std::vector<NOTE> noten);
    unsigned long AddiereNotenAnzahl(int s, int v, long delta);
    void NotenGeaendert(int s, int v);
    // A settings block was changed through HoleSatz/HoleStimme/piece (s = -1: the
    // piece, v = -1: the movement).
    void EinstellungGeaendert(int s, int v);

    // Everyone who mirrors the document; each is told every change once, on the thread
    // that makes it. Workers therefore edit voices in place without notices, and whoever
    // ran them reports the voices afterwards.
    void MeldeAn(DokumentBeobachter* b);
    void MeldeAb(DokumentBeobachter* b);

    // Names shown in the workspace list; every change marks the document modified.
    int SetzeTitel(const std::string& titel);
    int SetzeSatzTitel(int s, const std::string& titel);
    int SetzeStimmenName(int s, int v, const std::string& name);

    // Effective settings along voice -> movement -> piece -> profile default.
    DYNAMIK EffektiveDynamik(int s, int v) const;
    KANAL_EINST EffektiveKanaele(int s) const;
    SYSTEME EffektiveSysteme(int s) const;
    LAYOUT EffektivesLayout() const;
    const DokumentVorgaben& vorgaben() const { return vorgaben_; }
    // New profile defaults (the options changed them): the effective settings follow.
    void SetzeVorgaben(DokumentVorgaben vorgaben);

    // For the loaders: the name of the file loaded, and the reports of what a loader
    // put into piece directly (movement s when v < 0, else its voice v; the title).
    void SetzeDateiName(const std::string& name);
    void MeldeEingefuegt(int s, int v);
    void MeldeTitel();

    const std::string& fileName() const { return fileName_; }
    const std::string& texBase() const { return texBase_; }
    // The generate dialog's file name field writes the base of the TeX file back.
    void SetzeTexBase(const std::string& basis) { texBase_ = basis; }
    int32_t modified() const { return modified_; }
    Oberflaeche* clientWindow() const { return ui_; }

    // The undo history (score/verlauf.h), kept from this call on with the present state
    // as its start; none before, so loaders and klavtool keep none.
    void FuehreVerlauf();
    Verlauf* verlauf() { return verlauf_.get(); }
    const Verlauf* verlauf() const { return verlauf_.get(); }

    STUECK piece;

  private:
    friend class Verlauf;
    template <class F> void melde(F&& f);
    bool schreibeBild(SichereDatei& datei);
    // Sichern, or with ersetzen false the save onto a name that must not exist:
    // then -1 when a file of that name appeared meanwhile (reported, nothing written).
    int sichere(bool ersetzen, bool sicherungsKopie);

    Oberflaeche* ui_;
    DokumentVorgaben vorgaben_;
    std::vector<DokumentBeobachter*> beobachter_;
    std::string fileName_;
    std::string texBase_;
    int32_t modified_ = 0;
    std::unique_ptr<Verlauf> verlauf_;
};

template <class F> void KVD::melde(F&& f) {
    // Over a copy: an observer may sign off while it is told (an editor whose voice
    // went); one that has signed off is not told any more.
    const std::vector<DokumentBeobachter*> alle = beobachter_;
    for (DokumentBeobachter* b : alle)
        if (std::find(beobachter_.begin(), beobachter_.end(), b) != beobachter_.end()) f(*b);
}

// The backup a save with sicherungsKopie makes of file: its name with ".BAK" for the
// extension.
std::string SicherungsDatei(const std::string& file);

// The movement block, voice block and entries of the new voice defaults.
void InitialisiereStimme(STIMME& stimme, const SATZ& satz);
void InitialisiereSatz(SATZ& satz, const STUECK& stueck);

} // namespace klav
