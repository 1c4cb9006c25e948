// Opening and reading the files the program reads from outside (documents, imports,
// its own data files), with the messages a user sees when one cannot be read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace klav {

class Oberflaeche;

// The largest file read from outside; a bigger one is refused before it is read.
constexpr std::uint64_t GroessteEingabe = std::uint64_t{512} << 20;

enum class Oeffnung : uint8_t {
    Offen,
    Fehlt,      // there is no such file
    Unlesbar,   // it exists but cannot be opened (rights)
    KeineDatei, // a directory, FIFO, device or socket
    ZuGross,    // beyond the limit
};

// A file opened for reading only when, after following links, it is a regular file of
// at most grenze bytes: a FIFO, a device or a directory is never read, and opening
// never blocks.
class EingabeDatei {
  public:
    explicit EingabeDatei(const std::string& pfad, std::uint64_t grenze = GroessteEingabe);
    ~EingabeDatei();
    EingabeDatei(const EingabeDatei&) = delete;
    EingabeDatei& operator=(const EingabeDatei&) = delete;

    Oeffnung oeffnung() const { return oeffnung_; }
    bool offen() const { return fd_ >= 0; }
    // The size when it was opened; no read goes beyond it.
    std::uint64_t groesse() const { return groesse_; }
    // Up to n bytes; fewer at the end or after a read error (then fehler()).
    std::size_t Lies(void* ziel, std::size_t n);
    // The whole file; false on a read error.
    bool LiesGanz(std::vector<uint8_t>& daten);
    bool fehler() const { return fehler_; }
    // Hands the descriptor over (to fdopen); the caller closes it.
    int Uebergib();

  private:
    int fd_ = -1;
    std::uint64_t groesse_ = 0;
    std::uint64_t gelesen_ = 0;
    bool fehler_ = false;
    Oeffnung oeffnung_ = Oeffnung::Fehlt;
};

// The message of a file that was not opened: 502 when it cannot be opened, else that it
// is no regular file or bigger than the limit. Nothing for an open file.
void MeldeOeffnung(Oberflaeche* ui, Oeffnung oeffnung, const std::string& pfad);

// The bytes of file, or false after the message why it was not read.
bool LiesImportDatei(Oberflaeche* ui, const std::string& file, std::vector<uint8_t>& daten);

// The name of the file without its directory and extension, the title of an import.
std::string ImportName(const std::string& file);

} // namespace klav
