/*
 * Builds a Standard MIDI File in memory and writes it to disk in one go on closing. The caller
 * opens the file, writes the header chunk, then for each track opens a chunk, writes its events
 * and closes it, and finally closes the file. Event functions append a delta time, a status byte
 * and data bytes to one shared buffer, all through Write_Byte. Values unknown at first, the track
 * lengths and the number of tracks, are filled in later at fixed or remembered places in that
 * buffer.
 */
#include "midi/mididat.h"

namespace klav {

namespace {
// Overwrites four bytes already in the buffer, high byte first as the format demands. o + 3 must
// lie inside it.
void patche32(std::vector<uint8_t>& b, std::size_t o, uint32_t w) {
    b[o] = static_cast<uint8_t>(w >> 24);
    b[o + 1] = static_cast<uint8_t>(w >> 16);
    b[o + 2] = static_cast<uint8_t>(w >> 8);
    b[o + 3] = static_cast<uint8_t>(w);
}

// The channel is added to the status base, so it must be 0 to 15; 16 would turn a note on into
// another kind of event. The status byte is written for each event, without running status.
void kanalEreignis(MidiDatei& m, unsigned long delta, unsigned basis, unsigned kanal) {
    Write_VarLen(m, delta);
    Write_Byte(m, basis + kanal);
}

void echtzeit(MidiDatei& m, unsigned long delta, unsigned status) {
    Write_VarLen(m, delta);
    Write_Byte(m, status);
}

// char can be signed. The step through unsigned char keeps values from 0x80 up from becoming huge
// numbers when widened.
unsigned u(char c) {
    return static_cast<unsigned char>(c);
}
} // namespace

MidiDatei::~MidiDatei() = default;

// A failed opening leaves datei_ empty, which Close_MidiDatei takes as not open.
bool Open_MidiDatei(MidiDatei& m, const char* path) {
    m.puffer_.clear();
    m.fuellByte_ = false;
    m.datei_ = std::make_unique<SichereDatei>(EchteZieldatei(path));
    if (!m.datei_->Oeffne()) m.datei_.reset();
    return m.datei_ != nullptr;
}

bool Close_MidiDatei(MidiDatei& m) {
    if (!m.datei_) return false;
    // Set only if the last track had an odd length and no other chunk came after it.
    if (m.fuellByte_) Write_Byte(m, 0);
    m.fuellByte_ = false;
    // Bytes 10 and 11 are the header's track count: 4 for "MThd", 4 for the length and 2 for the
    // format come before. The count of chunks really opened replaces the number given to
    // Write_Header_Chunk, so the header must be the first thing in the buffer.
    if (m.puffer_.size() >= 12) {
        m.puffer_[10] = static_cast<uint8_t>(m.trackCount_ >> 8);
        m.puffer_[11] = static_cast<uint8_t>(m.trackCount_);
    }
    m.datei_->Schreibe(m.puffer_.data(), m.puffer_.size());
    // Success is decided by the final step alone; the buffer is released either way.
    const bool ok = m.datei_->Abschliessen() == Abschluss::Ok;
    m.datei_.reset();
    m.puffer_.clear();
    m.puffer_.shrink_to_fit();
    return ok;
}

// Keeps the low eight bits only. Callers rely on this and pass shifted values without masking
// them.
void Write_Byte(MidiDatei& m, unsigned long b) {
    m.puffer_.push_back(static_cast<uint8_t>(b));
}

void Write_Bytes(MidiDatei& m, const void* daten, unsigned long anzahl) {
    const auto* p = static_cast<const uint8_t*>(daten);
    for (unsigned long i = 0; i < anzahl; ++i)
        Write_Byte(m, p[i]);
}

void Write_Word16(MidiDatei& m, unsigned long w) {
    Write_Byte(m, w >> 8);
    Write_Byte(m, w);
}

void Write_Word32(MidiDatei& m, unsigned long w) {
    Write_Word16(m, (w >> 16) & 0xFFFF);
    Write_Word16(m, w & 0xFFFF);
}

// Seven bits per byte, high group first, bit 7 set on all but the last; at most 28 bits fit. 200
// becomes 0x81 0x48. Each mask also covers the higher groups, so a middle group of zeros is kept:
// 0x4000 gives 0x81 0x80 0x00.
void Write_VarLen(MidiDatei& m, unsigned long v) {
    v &= 0x0FFFFFFF;
    if (v & 0x0FE00000) Write_Byte(m, (v >> 21) | 0x80);
    if (v & 0x0FFFC000) Write_Byte(m, (v >> 14) | 0x80);
    if (v & 0x0FFFFF80) Write_Byte(m, (v >> 7) | 0x80);
    Write_Byte(m, v & 0x7F);
}

void Write_Header_Chunk(MidiDatei& m, unsigned short format, unsigned short tracks,
                        unsigned long division) {
    Write_Bytes(m, "MThd", 4);
    Write_Word32(m, 6);
    Write_Word16(m, format);
    Write_Word16(m, tracks);
    // Clears the top bit, which would mark the division as time code instead of ticks per quarter.
    Write_Word16(m, division & 0x7FFF);
    m.trackCount_ = 0;
}

void Open_Track_Chunk(MidiDatei& m) {
    m.fuellByte_ = false;
    Write_Bytes(m, "MTrk", 4);
    // Remembers where the length belongs, as a position and not a pointer because the buffer may
    // move. One position is enough: a track must be closed before the next is opened.
    m.trackLengthPos_ = static_cast<int32_t>(m.puffer_.size());
    Write_Word32(m, 0);
    ++m.trackCount_;
}

void Close_Track_Chunk(MidiDatei& m) {
    // The end-of-track event with delta 0. The length is passed because the text contains zero
    // bytes.
    Write_Bytes(m, "\x00\xFF\x2F\x00", 4);
    const std::size_t p = m.puffer_.size();
    // n includes the four length bytes, which the chunk length leaves out: a track without events
    // has n = 8 and length 4. Subtracting 4 does not change whether it is odd.
    const std::size_t n = p - static_cast<std::size_t>(m.trackLengthPos_);
    patche32(m.puffer_, static_cast<std::size_t>(m.trackLengthPos_), static_cast<uint32_t>(n - 4));
    // The pad byte of an odd-length track is written only when no chunk follows:
    // readers of Standard MIDI Files expect the next "MTrk" right after a chunk.
    m.fuellByte_ = n % 2 != 0;
}

// data may contain zero bytes, as exactly length bytes are copied.
void Write_Meta_Event(MidiDatei& m, unsigned long delta, char type, unsigned long length,
                      const char* data) {
    Write_VarLen(m, delta);
    Write_Byte(m, 0xFF);
    Write_Byte(m, u(type));
    Write_VarLen(m, length);
    Write_Bytes(m, data, length);
}

// The file stores microseconds per quarter, while the tempo counts beats of 1/beatUnit. 120
// quarters give 500000; 120 eighths give 1000000, as a quarter then lasts two beats. A tempo of 0
// is written as the slowest one.
void Write_Tempo_Event(MidiDatei& m, unsigned long delta, unsigned char beatUnit,
                       unsigned short beatsPerMinute) {
    // Wide arithmetic, and the slowest tempo the three bytes can hold, so a slow
    // tempo or a large beat unit never wraps into a fast one.
    uint64_t t = beatsPerMinute ? 60000000ull * beatUnit / (4ull * beatsPerMinute) : 0xFFFFFF;
    if (t > 0xFFFFFF) t = 0xFFFFFF;
    Write_VarLen(m, delta);
    Write_Bytes(m, "\xFF\x51\x03", 3);
    Write_Byte(m, (t >> 16) & 0xFF);
    Write_Byte(m, (t >> 8) & 0xFF);
    Write_Byte(m, t & 0xFF);
}

void Write_Time_Signature_Event(MidiDatei& m, unsigned long delta, unsigned char numerator,
                                unsigned char denominator) {
    // The denominator is stored as a power of two: 8 gives 3. Other values round down, so 6 gives
    // 2.
    unsigned log2 = 0;
    for (unsigned d = denominator; d > 1; d >>= 1)
        ++log2;
    Write_VarLen(m, delta);
    Write_Bytes(m, "\xFF\x58\x04", 3);
    Write_Byte(m, numerator);
    Write_Byte(m, log2);
    Write_Byte(m, 0x18);
    Write_Byte(m, 0x08);
}

// Flats are negative and stored as a signed byte: -3 becomes 0xFD.
void Write_Key_Signature_Event(MidiDatei& m, unsigned long delta, signed char sharpsFlats,
                               unsigned char minor) {
    Write_VarLen(m, delta);
    Write_Bytes(m, "\xFF\x59\x02", 3);
    Write_Byte(m, static_cast<unsigned char>(sharpsFlats));
    Write_Byte(m, minor);
}

void Write_Note_Off(MidiDatei& m, unsigned long delta, unsigned short channel, unsigned short key,
                    unsigned short velocity) {
    kanalEreignis(m, delta, 0x80, channel);
    Write_Byte(m, key);
    Write_Byte(m, velocity);
}

// Key and velocity go out unmasked and must be at most 127, since a data byte with bit 7 set reads
// as a status byte.
void Write_Note_On(MidiDatei& m, unsigned long delta, unsigned short channel, unsigned short key,
                   unsigned short velocity) {
    kanalEreignis(m, delta, 0x90, channel);
    Write_Byte(m, key);
    Write_Byte(m, velocity);
}

void Write_Polyphonic_Key_Pressure(MidiDatei& m, unsigned long delta, char channel, char key,
                                   char pressure) {
    kanalEreignis(m, delta, 0xA0, u(channel));
    Write_Byte(m, u(key));
    Write_Byte(m, u(pressure));
}

void Write_Control_Change(MidiDatei& m, unsigned long delta, char channel, char controller,
                          char value) {
    kanalEreignis(m, delta, 0xB0, u(channel));
    Write_Byte(m, u(controller));
    Write_Byte(m, u(value));
}

void Write_Program_Change(MidiDatei& m, unsigned long delta, char channel, char program) {
    kanalEreignis(m, delta, 0xC0, u(channel));
    Write_Byte(m, u(program));
}

void Write_Channel_Pressure(MidiDatei& m, unsigned long delta, char channel, char pressure) {
    kanalEreignis(m, delta, 0xD0, u(channel));
    Write_Byte(m, u(pressure));
}

// The two bytes are written in the order given; MIDI expects the low seven bits of the bend first.
void Write_Pitch_Wheel_Change(MidiDatei& m, unsigned long delta, char channel, char first,
                              char second) {
    kanalEreignis(m, delta, 0xE0, u(channel));
    Write_Byte(m, u(first));
    Write_Byte(m, u(second));
}

// The channel mode messages from here on are control changes with the reserved controller numbers
// 122 to 127.
void Write_Local_Control(MidiDatei& m, unsigned long delta, char channel, char value) {
    Write_Control_Change(m, delta, channel, 122, value);
}
void Write_All_Notes_Off(MidiDatei& m, unsigned long delta, char channel) {
    Write_Control_Change(m, delta, channel, 123, 0);
}
void Write_Omni_Mode_Off(MidiDatei& m, unsigned long delta, char channel) {
    Write_Control_Change(m, delta, channel, 124, 0);
}
void Write_Omni_Mode_On(MidiDatei& m, unsigned long delta, char channel) {
    Write_Control_Change(m, delta, channel, 125, 0);
}
void Write_Monomode_On(MidiDatei& m, unsigned long delta, char channel, char count) {
    Write_Control_Change(m, delta, channel, 126, count);
}
void Write_Polymode_On(MidiDatei& m, unsigned long delta, char channel) {
    Write_Control_Change(m, delta, channel, 127, 0);
}

void Write_Timing_Clock(MidiDatei& m, unsigned long delta) {
    echtzeit(m, delta, 0xF8);
}
void Write_Start(MidiDatei& m, unsigned long delta) {
    echtzeit(m, delta, 0xFA);
}
void Write_Continue(MidiDatei& m, unsigned long delta) {
    echtzeit(m, delta, 0xFB);
}
void Write_Stop(MidiDatei& m, unsigned long delta) {
    echtzeit(m, delta, 0xFC);
}
void Write_Active_Sensing(MidiDatei& m, unsigned long delta) {
    echtzeit(m, delta, 0xFE);
}

} // namespace klav
