// The desktop entries of an installation (freedesktop): a menu folder "Klavaro" with the
// editor (it opens ".KVD" documents, MIME type application/x-klavaro-document), the
// installer, the handbook, the documents directory and the home page. The user's own
// data and configuration directories are used, so no root is needed; repeated runs
// replace the same files.
#pragma once

#include <string>
#include <vector>

namespace klav {

constexpr const char* KvdMimeTyp = "application/x-klavaro-document";

struct DesktopDatei {
    std::string pfad; // below the data directory ("applications/klavaro.desktop") or the
                      // configuration directory ("menus/...")
    bool konfiguration = false;
    // Only among the entries the installer makes for a user: the menu folder, the
    // installer itself and the documents directory (a package has neither).
    bool nurBenutzer = false;
    std::string inhalt;
};

// The files for an installed tree (its bin/, share/klavaro and share/icons) with its
// documents directory.
std::vector<DesktopDatei> DesktopDateien(const std::string& baum, const std::string& dokumente);

// An argument of an Exec line, quoted and escaped where it needs it.
std::string ExecArgument(const std::string& argument);

// $XDG_DATA_HOME (default ~/.local/share) and $XDG_CONFIG_HOME (default ~/.config).
std::string BenutzerDatenVerzeichnis();
std::string BenutzerKonfigVerzeichnis();

// Writes the files of DesktopDateien for the user, then refreshes the MIME and the
// desktop database where their tools are installed. The number of files that could
// not be written.
int LegeDesktopEintraegeAn(const std::string& baum, const std::string& dokumente);

} // namespace klav
