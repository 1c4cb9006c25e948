/*
 * Composes the menu, launcher and MIME files of an installation as strings and writes them below
 * the user's data and configuration directories. DesktopDateien only builds the list and touches
 * no disk; LegeDesktopEintraegeAn writes it, counts failures and then runs the refresh tools. Text
 * is escaped for its destination: ExecArgument for a command argument, wert for a desktop entry
 * value, xml for the two XML files.
 */
#include "installer/desktop.h"

#include "common/prozess.h"
#include "common/sicheresschreiben.h"
#include "common/texte.h"
#include "common/verzeichnisse.h"
#include "installer/installation.h"

#include <cstdlib>

#ifndef KLAV_HOMEPAGE
#define KLAV_HOMEPAGE ""
#endif

namespace klav {

namespace {

// Joins the launchers to the menu: anwendung puts it in each entry and the menu file includes by
// it, so both must use the same string.
constexpr const char* Kategorie = "X-Klavaro";

// A value of a desktop entry: "\\" and line ends escaped.
std::string wert(const std::string& text) {
    std::string aus;
    for (char c : text) {
        if (c == '\\')
            aus += "\\\\";
        else if (c == '\n')
            aus += "\\n";
        else if (c == '\r')
            aus += "\\r";
        else
            aus += c;
    }
    return aus;
}

// Apostrophes pass unchanged, so the result fits element text and attributes in double quotes, not
// attributes in single quotes.
std::string xml(const std::string& text) {
    std::string aus;
    for (char c : text) {
        switch (c) {
        case '&':
            aus += "&amp;";
            break;
        case '<':
            aus += "&lt;";
            break;
        case '>':
            aus += "&gt;";
            break;
        case '"':
            aus += "&quot;";
            break;
        default:
            aus += c;
        }
    }
    return aus;
}

// zusatz is appended as it is and must consist of complete lines with their line ends. An empty
// verzeichnis leaves out the Path line.
std::string anwendung(const std::string& name, const std::string& exec, const std::string& icon,
                      const std::string& verzeichnis, const std::string& zusatz = {}) {
    // exec arrives already quoted by ExecArgument, and wert escapes it once more because the
    // format has both layers: one backslash in a path ends up as four in the file.
    std::string t = "[Desktop Entry]\nType=Application\nName=" + wert(name) +
                    "\nExec=" + wert(exec) + "\nIcon=" + wert(icon) + "\nTerminal=false\n";
    if (!verzeichnis.empty()) t += "Path=" + wert(verzeichnis) + "\n";
    t += "Categories=AudioVideo;Audio;" + std::string(Kategorie) + ";\n" + zusatz;
    return t;
}

// xdg-open passes the target to the application the user has set for it.
std::string oeffner(const std::string& ziel) {
    return "xdg-open " + ExecArgument(ziel);
}

// A relative value counts as unset, as the XDG base directory rules demand; the default is then
// taken below the home directory.
std::string aus(const char* umgebung, const std::string& vorgabe) {
    const char* v = std::getenv(umgebung);
    return (v && *v == '/') ? v : HeimVerzeichnis() + vorgabe;
}

} // namespace

// A percent sign is doubled even without quotes because it starts a field code in Exec lines.
// Inside quotes four characters also get a backslash: /a b/$x% becomes "/a b/\$x%%". An empty
// argument becomes a pair of quotes so that it is not lost.
std::string ExecArgument(const std::string& argument) {
    static const std::string reserviert = " \t\n\"'\\><~|&;$*?#()`";
    bool quoten = argument.empty() || argument.find_first_of(reserviert) != std::string::npos;
    std::string a;
    for (char c : argument) {
        if (c == '%')
            a += "%%";
        else if (quoten && (c == '"' || c == '`' || c == '$' || c == '\\'))
            a += std::string("\\") + c;
        else
            a += c;
    }
    return quoten ? "\"" + a + "\"" : a;
}

// The two flags in each entry are konfiguration and nurBenutzer, in that order. The paths are
// relative; the caller adds the base directory.
std::vector<DesktopDatei> DesktopDateien(const std::string& baum, const std::string& dokumente) {
    const std::string icon = baum + "/share/icons/hicolor/48x48/apps/klavaro.png";
    const std::string bin = baum + "/bin/";
    const std::string handbuch = ProgrammDatenIn(baum) + "/" + Text(txt::HandbuchDatei);
    std::vector<DesktopDatei> d;
    d.push_back({"desktop-directories/klavaro.directory", false, false,
                 "[Desktop Entry]\nType=Directory\nName=" + wert(Text(txt::MenueKlavaro)) +
                     "\nIcon=" + wert(icon) + "\n"});
    // The one entry that goes below the configuration directory, where desktop menus merge extra
    // files into the applications menu.
    d.push_back({"menus/applications-merged/klavaro.menu", true, true,
                 // Menu readers take the file without a document type (none fetches it).
                 "<Menu>\n  <Name>Applications</Name>\n  <Menu>\n    <Name>" +
                     xml(Text(txt::MenueKlavaro)) +
                     "</Name>\n    <Directory>klavaro.directory</Directory>\n"
                     "    <Include><Category>" +
                     Kategorie + "</Category></Include>\n  </Menu>\n</Menu>\n"});
    // %f is added after ExecArgument, which would double its percent sign and stop the desktop
    // from putting in the opened file.
    d.push_back({"applications/klavaro.desktop", false, false,
                 anwendung(Text(txt::MenueKlavaro), ExecArgument(bin + "klav") + " %f", icon, baum,
                           "MimeType=" + std::string(KvdMimeTyp) + ";\n")});
    d.push_back({"applications/klavaro-installation.desktop", false, true,
                 anwendung(Text(txt::InstallationTitel), ExecArgument(bin + InstallProgrammName),
                           icon, baum)});
    d.push_back({"applications/klavaro-handbuch.desktop", false, false,
                 anwendung(Text(txt::HandbuchTitel), oeffner(handbuch), icon, baum)});
    // "folder" is an icon name looked up in the user's theme, unlike the full path the program
    // entries use.
    d.push_back({"applications/klavaro-kvd2.desktop", false, true,
                 anwendung(Text(txt::MenueDokumente), oeffner(dokumente), "folder", "")});
    d.push_back({"applications/klavaro-homepage.desktop", false, false,
                 anwendung(Text(txt::MenueHomepage), oeffner(KLAV_HOMEPAGE), "text-html", "")});
    // Documents are recognised by their first bytes or by either spelling of the file ending.
    d.push_back({"mime/packages/klavaro.xml", false, false,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                 "  <mime-type type=\"" +
                     std::string(KvdMimeTyp) + "\">\n    <comment>" + xml(Text(txt::DokumentTyp)) +
                     "</comment>\n"
                     "    <magic priority=\"50\"><match type=\"string\" offset=\"0\" "
                     "value=\"KVD020\"/></magic>\n"
                     "    <glob pattern=\"*.KVD\"/>\n    <glob pattern=\"*.kvd\"/>\n"
                     "  </mime-type>\n</mime-info>\n"});
    return d;
}

std::string BenutzerDatenVerzeichnis() {
    return aus("XDG_DATA_HOME", "/.local/share");
}

std::string BenutzerKonfigVerzeichnis() {
    return aus("XDG_CONFIG_HOME", "/.config");
}

int LegeDesktopEintraegeAn(const std::string& baum, const std::string& dokumente) {
    const std::string daten = BenutzerDatenVerzeichnis();
    const std::string konfig = BenutzerKonfigVerzeichnis();
    int fehler = 0;
    // One failed file does not stop the rest; it only raises the count.
    for (const DesktopDatei& d : DesktopDateien(baum, dokumente)) {
        std::string ziel = (d.konfiguration ? konfig : daten) + "/" + d.pfad;
        // The directory has to exist before the file in it can be opened.
        ErzeugeVerzeichnis(VerzeichnisVon(ziel));
        SichereDatei datei(ziel);
        // The chain stops at the first failing step, so Abschliessen is reached only after the
        // whole content was written.
        bool gut = datei.Oeffne() && datei.Schreibe(d.inhalt.data(), d.inhalt.size()) &&
                   datei.Abschliessen() == Abschluss::Ok;
        if (!gut) ++fehler;
    }
    // The tools are optional on a desktop; where one is missing nothing is refreshed.
    for (const auto& [programm, ordner] :
         {std::pair<const char*, std::string>{"update-mime-database", daten + "/mime"},
          {"update-desktop-database", daten + "/applications"}}) {
        // Runs after the writing because the tools index what is in the directories. Their outcome
        // does not enter the returned count.
        ProzessAuftrag auftrag;
        auftrag.programm = programm;
        auftrag.argumente = {ordner};
        auftrag.ausgabe = AusgabeArt::Verwerfen;
        FuehreAus(auftrag);
    }
    return fehler;
}

} // namespace klav
