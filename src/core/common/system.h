// The operating-system version test and the library directory for started programs.
#pragma once

#include <string>

namespace klav {

class Oberflaeche;

// 1 on every supported system.
int VersionWarp();
// Reads VERZEICHNISSE and remembers its library directory for the programs
// Klavaro starts; this process's own environment stays as it is.
void SetzeDllVerzeichnis(Oberflaeche* ui);
// The remembered library directory, "" when none.
std::string HoleDllVerzeichnis();
// The LD_LIBRARY_PATH for a started program: the remembered library directory in front
// of the inherited value, never with an empty element (that would mean ".").
std::string MitDllVerzeichnis(const std::string& ldLibraryPath);
// The same with the library directory given; a list that already begins with it keeps
// it once.
std::string MitDllVerzeichnis(const std::string& ldLibraryPath, const std::string& verzeichnis);

} // namespace klav
