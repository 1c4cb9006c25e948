// Standard MIDI File writer. Each file has its own writer state, so files written
// on different threads never share a track position or a track count.
#pragma once

#include "common/sicheresschreiben.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace klav {

// "Fehler beim Schreiben der MIDI-Datei!"

class MidiDatei {
  public:
    MidiDatei() = default;
    ~MidiDatei();
    MidiDatei(const MidiDatei&) = delete;
    MidiDatei& operator=(const MidiDatei&) = delete;
    bool offen() const { return datei_ != nullptr; }

  private:
    friend bool Open_MidiDatei(MidiDatei& m, const char* path);
    friend void Write_Byte(MidiDatei& m, unsigned long b);
    friend void Write_Header_Chunk(MidiDatei& m, unsigned short format, unsigned short tracks,
                                   unsigned long division);
    friend void Open_Track_Chunk(MidiDatei& m);
    friend void Close_Track_Chunk(MidiDatei& m);
    friend bool Close_MidiDatei(MidiDatei& m);

    // The bytes are collected here and written out when the file is closed, so the
    // back-patched lengths need no seeking; the file replaces an older one only
    // once it is complete.
    std::unique_ptr<SichereDatei> datei_;
    std::vector<uint8_t> puffer_;
    int32_t trackLengthPos_ = 0;
    uint16_t trackCount_ = 0;
    bool fuellByte_ = false;
};

// Starts the file beside path; false when it cannot be created. An existing file
// at path stays as it is until Close_MidiDatei has written the new one completely.
bool Open_MidiDatei(MidiDatei& m, const char* path);
// Writes the file out and puts it in place; false when that failed (the old file
// then stays).
bool Close_MidiDatei(MidiDatei& m);

// A value of a document as a data byte: a damaged record's value beyond 127 would
// read as a status byte.
inline uint8_t MidiDatenbyte(int v) {
    return static_cast<uint8_t>(v < 0 ? 0 : v > 127 ? 127 : v);
}

void Write_Byte(MidiDatei& m, unsigned long b);
void Write_Bytes(MidiDatei& m, const void* daten, unsigned long anzahl);
void Write_Word16(MidiDatei& m, unsigned long w);
void Write_Word32(MidiDatei& m, unsigned long w);
void Write_VarLen(MidiDatei& m, unsigned long v);

void Write_Header_Chunk(MidiDatei& m, unsigned short format, unsigned short tracks,
                        unsigned long division);
void Open_Track_Chunk(MidiDatei& m);
void Close_Track_Chunk(MidiDatei& m);

void Write_Meta_Event(MidiDatei& m, unsigned long delta, char type, unsigned long length,
                      const char* data);
void Write_Tempo_Event(MidiDatei& m, unsigned long delta, unsigned char beatUnit,
                       unsigned short beatsPerMinute);
void Write_Time_Signature_Event(MidiDatei& m, unsigned long delta, unsigned char numerator,
                                unsigned char denominator);
void Write_Key_Signature_Event(MidiDatei& m, unsigned long delta, signed char sharpsFlats,
                               unsigned char minor);

void Write_Note_Off(MidiDatei& m, unsigned long delta, unsigned short channel, unsigned short key,
                    unsigned short velocity);
void Write_Note_On(MidiDatei& m, unsigned long delta, unsigned short channel, unsigned short key,
                   unsigned short velocity);
void Write_Polyphonic_Key_Pressure(MidiDatei& m, unsigned long delta, char channel, char key,
                                   char pressure);
void Write_Control_Change(MidiDatei& m, unsigned long delta, char channel, char controller,
                          char value);
void Write_Program_Change(MidiDatei& m, unsigned long delta, char channel, char program);
void Write_Channel_Pressure(MidiDatei& m, unsigned long delta, char channel, char pressure);
void Write_Pitch_Wheel_Change(MidiDatei& m, unsigned long delta, char channel, char first,
                              char second);

void Write_Local_Control(MidiDatei& m, unsigned long delta, char channel, char value);
void Write_All_Notes_Off(MidiDatei& m, unsigned long delta, char channel);
void Write_Omni_Mode_Off(MidiDatei& m, unsigned long delta, char channel);
void Write_Omni_Mode_On(MidiDatei& m, unsigned long delta, char channel);
void Write_Monomode_On(MidiDatei& m, unsigned long delta, char channel, char count);
void Write_Polymode_On(MidiDatei& m, unsigned long delta, char channel);

void Write_Timing_Clock(MidiDatei& m, unsigned long delta);
void Write_Start(MidiDatei& m, unsigned long delta);
void Write_Continue(MidiDatei& m, unsigned long delta);
void Write_Stop(MidiDatei& m, unsigned long delta);
void Write_Active_Sensing(MidiDatei& m, unsigned long delta);

} // namespace klav
