// NOTENBLOCK: a block of consecutive entries as it travels through the clipboard
// under the private format.
#pragma once

#include "score/note.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace klav {

// The MIME type of the private clipboard format "Klavaro ClipBoard".
constexpr const char* NotenBlockFormat = "application/x-klavaro-clipboard";

// Byte layout, little-endian: entryCount (4), entryAddress (4: the low 32 bits of the
// writer's address of byte 8 of the image), then entryCount entries of 7 bytes.
struct NOTENBLOCK {
    static constexpr std::size_t Kopf = 8;

    uint32_t entryCount = 0;
    uint32_t entryAddress = 0;
    std::vector<NOTE> entries;
};

// The image of a block of entries, entryAddress pointing at its own byte 8.
std::vector<uint8_t> SchreibeNotenBlockBild(const NOTE* noten, std::size_t anzahl);
// Reads an image of any length: entryCount and entryAddress as stored, but only as
// many entries as the data really holds (none when it is shorter than the head).
NOTENBLOCK LeseNotenBlockBild(const uint8_t* daten, std::size_t laenge);

// The system clipboard as the core sees it; the Qt side keeps the image under
// NotenBlockFormat.
class Zwischenablage {
  public:
    virtual ~Zwischenablage() = default;
    // Replaces the clipboard's contents by the image; false when it could not be
    // placed, the clipboard then stays as it was.
    virtual bool LegeAb(const std::vector<uint8_t>& bild) = 0;
    // The image of the private format, or nothing when the clipboard holds none.
    virtual std::optional<std::vector<uint8_t>> Hole() const = 0;
};

// A clipboard in memory: for programs without a window system, and for tests.
class SpeicherZwischenablage : public Zwischenablage {
  public:
    bool LegeAb(const std::vector<uint8_t>& bild) override {
        if (verweigert) return false;
        inhalt = bild;
        return true;
    }
    std::optional<std::vector<uint8_t>> Hole() const override { return inhalt; }
    std::optional<std::vector<uint8_t>> inhalt;
    bool verweigert = false; // a clipboard that refuses every record
};

// Puts the entries on the clipboard; false (clipboard unchanged) when there is no
// clipboard or it refused the record.
bool SchreibeNotenBlock(Zwischenablage* ablage, const NOTE* noten, std::size_t anzahl);
// The entries of the clipboard's block; empty when it holds none.
std::vector<NOTE> LeseNotenBlock(const Zwischenablage* ablage);
// Whether the clipboard holds a record of the private format.
bool HatNotenBlock(const Zwischenablage* ablage);

} // namespace klav
