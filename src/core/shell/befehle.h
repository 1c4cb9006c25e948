// The command ids of the main window, the routing table (id, key, handler) and the
// menus built from it. Menu texts are the string-table texts of the same id.
#pragma once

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
};

namespace cmd {
constexpr int Datei = 110;
constexpr int Neu = 111;
constexpr int Laden = 112;
constexpr int Sichern = 113;
constexpr int SichernAls = 114;
constexpr int Import = 115;
constexpr int ImportKlav1 = 116;
constexpr int ImportMidi = 117;
constexpr int ImportExtern = 118;
constexpr int ImportAufnahme = 119;
constexpr int Export = 120;
constexpr int ExportTyp0 = 121;
constexpr int ExportTyp2 = 122;
constexpr int Beenden = 123;
constexpr int Recall1 = 124;
constexpr int Recall5 = 128;
constexpr int Stueck = 130;
constexpr int StueckEinstellungen = 131;
constexpr int Erstellen = 132;
constexpr int Ausgabe = 135;
constexpr int ExternSpieler = 136;
constexpr int Optionen = 150;
constexpr int TexErzeugen = 161;
constexpr int Positionen = 181;
constexpr int IniPfad = 182;
constexpr int HilfeIndex = 184;
constexpr int HilfeAllgemein = 185;
constexpr int HilfeHilfe = 186;
constexpr int HilfeTasten = 187;
constexpr int Produktinfo = 188;
constexpr int TastTextEditor = 190;
constexpr int TastGraphikEditor = 191;
constexpr int TastLiedEditor = 192;
constexpr int InternSpieler = 700;
constexpr int InternSpielerEnde = 955;
constexpr int Oeffnen = 1010;
constexpr int GraphikEditor = 1011;
constexpr int TextEditor = 1012;
constexpr int LiedEditor = 1013;
constexpr int Einstellungen = 1014;
constexpr int ErstellenEintrag = 1015;
constexpr int NeuerSatz = 1016;
constexpr int NeueStimme = 1017;
constexpr int Loeschen = 1020;
constexpr int Oktave = 1022;
constexpr int Pausen = 1029;
constexpr int ExportAuswahl = 1031;
constexpr int ExportAuswahlTyp0 = 1032;
constexpr int ExportAuswahlTyp2 = 1033;
constexpr int ExternSpielerAuswahl = 1035;
constexpr int GrosseIcons = 1042;
constexpr int KleineIcons = 1043;
constexpr int InternSpielerAuswahl = 1700;
constexpr int InternSpielerAuswahlEnde = 1955;
constexpr int PopupStueck = 1000;
constexpr int PopupEintrag = 1001;
} // namespace cmd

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
    bool trenner() const { return id == 0; }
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
