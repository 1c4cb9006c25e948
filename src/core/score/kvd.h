// KVD: the document object, one open piece.
#pragma once

#include "common/oberflaeche.h"
#include "score/stueck.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace klav {

class DokumentBeobachter;
class Quelle;
class SichereDatei;

constexpr int MaxSaetze = 255;
constexpr int MaxStimmen = 255;

enum class Ladeart : char { KVD2 = 0, KVD1 = 1, MIDI = 2 };

class KVD {
  public:
    // file empty: a new empty piece; otherwise loaded with the loader of art.
    KVD(Oberflaeche* ui, const std::string& file = {}, Ladeart art = Ladeart::KVD2,
        DokumentBeobachter* beobachter = nullptr);
    ~KVD();
    KVD(const KVD&) = delete;
    KVD& operator=(const KVD&) = delete;

    int StandardDateiName() const;
    int Sichern();
    int SichernAls(Oberflaeche* ui, const std::string& file);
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
    std::vector<NOTE>* HoleNoten(int s, int v);
    int SetzeNotenAnzahl(int s, int v, unsigned long n);
    int SetzeNoten(int s, int v, std::vector<NOTE> noten);
    unsigned long AddiereNotenAnzahl(int s, int v, long delta);

    // Names shown in the workspace list; every change marks the document modified.
    int SetzeTitel(const std::string& titel);
    int SetzeSatzTitel(int s, const std::string& titel);
    int SetzeStimmenName(int s, int v, const std::string& name);

    // Effective settings along voice -> movement -> piece -> profile default.
    DYNAMIK EffektiveDynamik(int s, int v) const;
    KANAL_EINST EffektiveKanaele(int s) const;
    SYSTEME EffektiveSysteme(int s) const;
    LAYOUT EffektivesLayout() const;

    // Loading and the parts of it that work on any byte source.
    void Lade_KVD2(Oberflaeche* ui, const std::string& file);
    void LadeKVD2Daten(Oberflaeche* ui, Quelle& quelle);
    // First-version documents: a main file and one note file per voice, which
    // notenDateien opens by its number (null when there is none).
    using NotenDateien = std::function<std::unique_ptr<Quelle>(unsigned nummer)>;
    void Lade_KVD1(Oberflaeche* ui, const std::string& file);
    void LadeKVD1Daten(Oberflaeche* ui, Quelle& hauptDatei, const NotenDateien& notenDateien);
    // MIDI import into the fresh document: the options, then the file.
    void Lade_MIDI(Oberflaeche* ui, const std::string& file);
    // The import of a file held in memory with the given settings; name gives the
    // default piece title.
    void LadeMIDIDaten(Oberflaeche* ui, const uint8_t* daten, std::size_t laenge,
                       const MIDIIMPORT& einstellungen, const DYNAMIK& dynamik,
                       const std::string& name);

    const std::string& fileName() const { return fileName_; }
    const std::string& texBase() const { return texBase_; }
    // The generate dialog's file name field writes the base of the TeX file back.
    void SetzeTexBase(const std::string& basis) { texBase_ = basis; }
    int32_t modified() const { return modified_; }
    Oberflaeche* clientWindow() const { return ui_; }
    DokumentBeobachter* beobachter() const { return beobachter_; }
    uint16_t sequencerCount() const { return sequencerCount_; }
    uint16_t sequencerIndex() const { return sequencerIndex_; }

    STUECK piece;
    Fenster textEditorWindow = nullptr;
    Fenster graphicEditorWindow = nullptr;
    Fenster lyricsEditorWindow = nullptr;
    std::vector<Fenster> playerWindows;
    void* externalSequencerSession = nullptr;
    void* importSequencerSession = nullptr;

  private:
    void setzeDateiName(const std::string& name);
    void meldeTitel();
    bool schreibeBild(SichereDatei& datei);
    // Sichern, or with ersetzen false the save onto a name that must not exist:
    // then -1 when a file of that name appeared meanwhile (reported, nothing written).
    int sichere(bool ersetzen);

    Oberflaeche* ui_;
    DokumentBeobachter* beobachter_;
    std::string fileName_;
    std::string texBase_;
    std::string texFilesDir_;
    int32_t modified_ = 0;
    uint16_t sequencerCount_ = 0;
    uint16_t sequencerIndex_ = 0;
};

// Saves as the save commands do: the save-as dialog while the document has the
// default name, else Sichern; message 558 when that fails. Result as Sichern.
int SpeichereDokument(KVD& dok, Oberflaeche* ui);
// Timer 1: the automatic save, with the question 557 when it is to be confirmed.
void AutoSichern(KVD& dok, Oberflaeche* ui);

// The movement block, voice block and entries of the new voice defaults.
void InitialisiereStimme(STIMME& stimme, const SATZ& satz);
void InitialisiereSatz(SATZ& satz, const STUECK& stueck);

} // namespace klav
