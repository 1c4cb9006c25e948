// Unpacking a ZIP archive into a directory, in-process with libzip: existing files are
// replaced, directories created, both with the archive's modes less the umask; a
// directory that exists keeps its mode. No entry ever writes
// outside the target: a path that is absolute or leaves the target after resolving "..",
// a symbolic link that points out of it, and a path that runs through a symbolic link
// are refused before anything of that entry is written.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace klav {

// Results in the manner of the classic unzip tools: 0 and 1 are success.
namespace entpackrc {
constexpr int Ok = 0;
constexpr int Warnung = 1;      // unpacked; entries of other kinds (devices, pipes) skipped
constexpr int Archivfehler = 2; // damaged or unreadable archive
constexpr int Verweigert = 3;   // an entry would leave the target
constexpr int Schreibfehler = 4;
constexpr int NichtGefunden = 9;
constexpr int Voll = 50; // the target has not the room
} // namespace entpackrc

// Receives each message line of the unpacker ("Archiv: ...", one line per entry, the
// reason of a failure) as it happens.
using EntpackMeldung = std::function<void(const std::string&)>;

int Entpacke(const std::string& archiv, const std::string& ziel, const EntpackMeldung& meldung);
// The same for an archive in memory (the data must outlive the call).
int EntpackeDaten(const void* daten, std::size_t laenge, const std::string& ziel,
                  const EntpackMeldung& meldung);

// The components of an entry's name below the target, "." dropped and ".." resolved;
// nothing when the name is empty, absolute or climbs above the target.
std::optional<std::vector<std::string>> ZielKomponenten(const std::string& name);
// Whether a symbolic link at ort (components below the target) pointing at verweis stays
// inside the target: relative, and ".." only at its start, where it climbs real
// directories, never past the target.
bool VerweisBleibtInnen(const std::vector<std::string>& ort, const std::string& verweis);

} // namespace klav
