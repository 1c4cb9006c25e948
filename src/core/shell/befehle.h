// The routing table of the main window's commands (id, key, handler) and the menus
// built from it. Menu texts are the string-table texts of the same id.
#pragma once

#include "common/befehlsids.h"

#include <string>
#include <vector>

namespace klav {

// The handler a command is routed to.
enum class Bereich {
    Keiner,       // headers and unknown ids: nothing happens
    Datei,        // file commands
    Container,    // workspace commands
    Optionen,     // options notebook, positions, profile path
    TeX,          // TeX tool chain
    Hilfe,        // help requests
    Beenden,      // close request to the main window
    Produktinfo,  // product information box
    ExternImport, // recording with the external sequencer for import
    Verlauf,      // undo and redo
};

// One row of the routing table: the ids id..bis, their handler and their key (a
// key sequence in Qt's portable form, "" for none).
struct Befehl {
    int id;
    int bis;
    Bereich bereich;
    const char* taste;
};

const std::vector<Befehl>& Befehlstabelle();
// The row of an id, or null for ids the table does not list.
const Befehl* SucheBefehl(int id);
// The handler of an id; Keiner for headers and unknown ids.
Bereich BefehlsBereich(int id);

// One item of a menu: a command, a separator (id 0) or a submenu. A submenu with a
// default item is a conditional cascade: choosing its header sends the default.
struct MenuPunkt {
    int id = 0;
    std::vector<MenuPunkt> unter;
    int standard = 0;
    int text = 0; // the text's id when it is not the command's own
    bool trenner() const { return id == 0; }
    int textId() const { return text ? text : id; }
};

// The menu bar, pop-up menu 1000 (piece, the empty area) and 1001 (a record).
std::vector<MenuPunkt> Menueleiste();
std::vector<MenuPunkt> PopupMenu(int menuId);

// The text of recent-file item k (0-based): "~%d %s".
std::string RecallMenuText(int k, const std::string& pfad);

// The document path of the command line: the arguments after the program name
// joined by blanks, leading blanks skipped, one pair of enclosing quotes removed.
// "" for a new, empty document.
std::string DateiAusBefehlszeile(const std::vector<std::string>& argumente);

// "*.KVD" as a pattern that matches the extension in any letter case ("*.[kK][vV][dD]").
std::string FilterOhneGrossKlein(const std::string& filter);

} // namespace klav
