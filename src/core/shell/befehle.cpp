/*
 * Holds the static routing table of the main window's commands and builds the menu trees that send
 * those commands. A menu item carries only an id; SucheBefehl turns an id back into its table row,
 * and BefehlsBereich reduces the row to the handler, so menus and routing meet only through the
 * ids. The menus are built anew on each call and returned by value, while the table is shared,
 * constant and handed out by reference. The remaining functions are independent text helpers for
 * recent files, the command line and file patterns.
 */
#include "shell/befehle.h"

#include "common/textids.h"

#include <cctype>
#include <cstdio>

namespace klav {

namespace {

using B = Bereich;

// Rows are searched from the top and the first whose range holds the id wins, so a narrow row must
// stand before a wider one that overlaps it. A key belongs to its whole row, which is why
// InternSpieler has a row of its own with F5 and the ids after it share a second row without a
// key. Ids ending in Taste give a command a key apart from its menu item, as Latex1Taste does with
// F7. The ranges rely on the order of the numbers in befehlsids.h.
const std::vector<Befehl> tabelle = {
    {cmd::Datei, cmd::Datei, B::Keiner, ""},
    {cmd::Neu, cmd::Neu, B::Datei, "Ctrl+N"},
    {cmd::Laden, cmd::Laden, B::Datei, "Ctrl+O"},
    {cmd::Sichern, cmd::Sichern, B::Datei, "Ctrl+S"},
    {cmd::SichernAls, cmd::SichernAls, B::Datei, ""},
    {cmd::Import, cmd::Import, B::Keiner, ""},
    {cmd::ImportKlav1, cmd::ImportKlav1, B::Datei, ""},
    {cmd::ImportMidi, cmd::ImportMidi, B::Datei, "Ctrl+I"},
    {cmd::ImportExtern, cmd::ImportExtern, B::ExternImport, ""},
    {cmd::ImportAufnahme, cmd::ImportAufnahme, B::Datei, ""},
    {cmd::Export, cmd::Export, B::Keiner, ""},
    {cmd::ExportTyp0, cmd::ExportTyp2, B::Container, ""},
    {cmd::Beenden, cmd::Beenden, B::Beenden, "F3"},
    {cmd::Recall1, cmd::Recall5, B::Datei, ""},
    {cmd::ImportMusicXml, cmd::ExportMusicXml, B::Datei, ""},
    {cmd::Stueck, cmd::Stueck, B::Keiner, ""},
    {cmd::StueckEinstellungen, cmd::StueckEinstellungen, B::Container, ""},
    {cmd::Erstellen, cmd::Erstellen, B::Keiner, ""},
    {cmd::Ausgabe, cmd::Ausgabe, B::Keiner, ""},
    {cmd::ExternSpieler, cmd::ExternSpieler, B::Container, "Shift+F5"},
    {cmd::TexBildschirm, cmd::TexBildschirm, B::TeX, "Shift+F8"},
    {cmd::TexDrucker, cmd::TexDrucker, B::TeX, "Shift+F9"},
    {cmd::TexGraphikdatei, cmd::TexGraphikdatei, B::TeX, "Shift+F4"},
    {cmd::Rueckgaengig, cmd::Rueckgaengig, B::Verlauf, "Ctrl+Z"},
    {cmd::Wiederherstellen, cmd::Wiederherstellen, B::Verlauf, "Ctrl+Y"},
    {cmd::WiederherstellenTaste, cmd::WiederherstellenTaste, B::Verlauf, "Ctrl+Shift+Z"},
    {cmd::Optionen, cmd::Optionen, B::Optionen, ""},
    {cmd::MusiXTeX, cmd::MusiXTeX, B::Keiner, ""},
    {cmd::TexErzeugen, cmd::TexErzeugen, B::TeX, "F6"},
    {cmd::TexEditieren, cmd::TexEditieren, B::TeX, "F2"},
    {cmd::TexSetzen, cmd::TexSetzen, B::Keiner, ""},
    {cmd::Latex1, cmd::Latex1, B::TeX, ""},
    {cmd::Latex1Taste, cmd::Latex1Taste, B::TeX, "F7"},
    {cmd::Musixflx, cmd::Musixflx, B::TeX, ""},
    {cmd::MusixflxTaste, cmd::MusixflxTaste, B::TeX, "Shift+F7"},
    {cmd::Latex2, cmd::Latex2, B::TeX, ""},
    {cmd::Latex2Taste, cmd::Latex2Taste, B::TeX, "Ctrl+F7"},
    {cmd::TexAnsehen, cmd::TexAnsehen, B::TeX, "F8"},
    {cmd::TexDrucken, cmd::TexDrucken, B::TeX, "F9"},
    {cmd::TexGraphikExport, cmd::TexGraphikExport, B::TeX, "F4"},
    {cmd::Notenbild, cmd::Notenbild, B::TeX, "Shift+F6"},
    {cmd::OptionenMenue, cmd::OptionenMenue, B::Keiner, ""},
    {cmd::Positionen, cmd::IniPfad, B::Optionen, ""},
    {cmd::Hilfe, cmd::Hilfe, B::Keiner, ""},
    {cmd::HilfeIndex, cmd::HilfeTasten, B::Hilfe, ""},
    {cmd::Produktinfo, cmd::Produktinfo, B::Produktinfo, ""},
    {cmd::TastTextEditor, cmd::TastTextEditor, B::Container, "F11"},
    {cmd::TastGraphikEditor, cmd::TastGraphikEditor, B::Container, "F12"},
    {cmd::TastLiedEditor, cmd::TastLiedEditor, B::Container, "Shift+F11"},
    {cmd::InternSpieler, cmd::InternSpieler, B::Container, "F5"},
    {cmd::InternSpieler + 1, cmd::InternSpielerEnde, B::Container, ""},
    {cmd::Oeffnen, cmd::Loeschen, B::Container, ""},
    {cmd::Werkzeuge, cmd::Werkzeuge, B::Keiner, ""},
    {cmd::Oktave, cmd::Pausen, B::Container, ""},
    {cmd::ExportAuswahl, cmd::ExportAuswahl, B::Keiner, ""},
    {cmd::ExportAuswahlTyp0, cmd::ExportAuswahlTyp2, B::Container, ""},
    {cmd::AusgabeAuswahl, cmd::AusgabeAuswahl, B::Keiner, ""},
    {cmd::ExternSpielerAuswahl, cmd::ExternSpielerAuswahl, B::Container, ""},
    {cmd::TexBildschirmAuswahl, cmd::TexGraphikdateiAuswahl, B::TeX, ""},
    {cmd::MusiXTeXAuswahl, cmd::MusiXTeXAuswahl, B::Keiner, ""},
    {cmd::TexErzeugenAuswahl, cmd::TexErzeugenAuswahl, B::TeX, ""},
    {cmd::Ansicht, cmd::Ansicht, B::Keiner, ""},
    {cmd::GrosseIcons, cmd::KleineIcons, B::Container, ""},
    {cmd::InternSpielerAuswahl, cmd::InternSpielerAuswahlEnde, B::Container, ""},
};

// Leaves text at 0, so textId() falls back to the id and the item shows the string-table text of
// its command.
MenuPunkt punkt(int id) {
    MenuPunkt p;
    p.id = id;
    return p;
}

// The page view: its text stands apart from the device items' numbers.
MenuPunkt notenbild() {
    MenuPunkt p = punkt(cmd::Notenbild);
    // Only the label changes: textId() now returns this id, while the item still sends
    // cmd::Notenbild and is routed by it.
    p.text = txt::MenueNotenbild;
    return p;
}

// A default MenuPunkt has id 0, which is exactly what MenuPunkt::trenner() tests; no real command
// may therefore use id 0.
MenuPunkt trenner() {
    return MenuPunkt{};
}

// With standard left at 0 the header only opens its submenu. A nonzero standard makes it a
// conditional cascade and should be the id of a command that the table routes, because choosing
// the header sends it.
MenuPunkt unter(int id, std::vector<MenuPunkt> punkte, int standard = 0) {
    MenuPunkt p;
    p.id = id;
    p.unter = std::move(punkte);
    p.standard = standard;
    return p;
}

// The internal player cascade; its device items are added when devices exist.
MenuPunkt spieler(int id) {
    // The header is its own default, so choosing it sends id itself even while the submenu is
    // still empty. For InternSpieler that is the same command as the key F5.
    return unter(id, {}, id);
}

// Both pop-up menus share this shape but send different ids, for the whole piece or for the
// selection, so the caller passes each id. The header has no default.
MenuPunkt texPopup(int kopf, int erzeugen, int bildschirm, int drucker, int graphik) {
    return unter(kopf,
                 {punkt(erzeugen), trenner(), punkt(bildschirm), punkt(drucker), punkt(graphik)});
}

} // namespace

// The table is never changed after its construction, so references and row pointers into it stay
// valid while the program runs. It is built during static initialisation, so initialisers of
// globals in other source files must not rely on it.
const std::vector<Befehl>& Befehlstabelle() {
    return tabelle;
}

const Befehl* SucheBefehl(int id) {
    // Both ends of a range count. A row for a single command has id equal to bis and matches that
    // one number only.
    for (const Befehl& b : tabelle)
        if (id >= b.id && id <= b.bis) return &b;
    return nullptr;
}

// A header and an id without a row both give Keiner; a caller that must tell them apart has to ask
// SucheBefehl, which returns null only for the latter.
Bereich BefehlsBereich(int id) {
    const Befehl* b = SucheBefehl(id);
    return b ? b->bereich : Bereich::Keiner;
}

// Submenus with a third argument are conditional cascades: choosing the Import header itself sends
// ImportMidi, choosing Export sends ExportTyp0. The file menu ends with a separator and contains
// no recent-file items, although the table routes Recall1 to Recall5. The player submenus are
// likewise still empty here, so whoever shows the bar has to add such items to the returned copy.
std::vector<MenuPunkt> Menueleiste() {
    return {
        unter(cmd::Datei,
              {punkt(cmd::Neu), punkt(cmd::Laden), punkt(cmd::Sichern), punkt(cmd::SichernAls),
               trenner(),
               unter(cmd::Import,
                     {punkt(cmd::ImportKlav1), punkt(cmd::ImportMidi), punkt(cmd::ImportMusicXml),
                      punkt(cmd::ImportExtern)},
                     cmd::ImportMidi),
               unter(cmd::Export,
                     {punkt(cmd::ExportTyp0), punkt(cmd::ExportTyp2), punkt(cmd::ExportMusicXml)},
                     cmd::ExportTyp0),
               trenner(), punkt(cmd::Beenden), trenner()}),
        unter(cmd::Stueck,
              {punkt(cmd::Rueckgaengig), punkt(cmd::Wiederherstellen), trenner(),
               punkt(cmd::StueckEinstellungen),
               unter(cmd::Erstellen, {punkt(cmd::NeuerSatz)}, cmd::NeuerSatz),
               unter(cmd::Ausgabe, {punkt(cmd::ExternSpieler), spieler(cmd::InternSpieler)})}),
        unter(cmd::MusiXTeX,
              {punkt(cmd::TexErzeugen), punkt(cmd::TexEditieren), trenner(),
               unter(cmd::TexSetzen, {punkt(cmd::Latex1), punkt(cmd::Musixflx), punkt(cmd::Latex2),
                                      trenner(), punkt(cmd::TexAnsehen), punkt(cmd::TexDrucken),
                                      punkt(cmd::TexGraphikExport)}),
               trenner(), punkt(cmd::TexBildschirm), punkt(cmd::TexDrucker),
               punkt(cmd::TexGraphikdatei), trenner(), notenbild()}),
        unter(cmd::OptionenMenue,
              {punkt(cmd::Optionen), trenner(), punkt(cmd::Positionen), punkt(cmd::IniPfad)}),
        unter(cmd::Hilfe,
              {punkt(cmd::HilfeIndex), punkt(cmd::HilfeAllgemein), punkt(cmd::HilfeHilfe),
               punkt(cmd::HilfeTasten), trenner(), punkt(cmd::Produktinfo)}),
    };
}

// Builds the tree for one of two known menu ids. The view submenu is made first because both menus
// end with it.
std::vector<MenuPunkt> PopupMenu(int menuId) {
    MenuPunkt ansicht = unter(cmd::Ansicht, {punkt(cmd::GrosseIcons), punkt(cmd::KleineIcons)});
    if (menuId == cmd::PopupStueck)
        return {
            // The piece menu sends the same ids as the menu bar, so a command chosen here takes
            // the same route as there.
            punkt(cmd::StueckEinstellungen),
            unter(cmd::Erstellen, {punkt(cmd::NeuerSatz)}, cmd::NeuerSatz),
            trenner(),
            unter(cmd::Export, {punkt(cmd::ExportTyp0), punkt(cmd::ExportTyp2)}, cmd::ExportTyp0),
            unter(cmd::Ausgabe, {punkt(cmd::ExternSpieler), spieler(cmd::InternSpieler)}),
            texPopup(cmd::MusiXTeX, cmd::TexErzeugen, cmd::TexBildschirm, cmd::TexDrucker,
                     cmd::TexGraphikdatei),
            notenbild(),
            trenner(),
            ansicht};
    // The record menu uses the ids ending in Auswahl for export, output and TeX, which keeps them
    // distinct from the commands for the whole piece. The page view is the exception and sends the
    // same id in both menus.
    if (menuId == cmd::PopupEintrag)
        return {unter(cmd::Oeffnen,
                      {punkt(cmd::GraphikEditor), punkt(cmd::TextEditor), punkt(cmd::LiedEditor),
                       notenbild()},
                      cmd::GraphikEditor),
                punkt(cmd::Einstellungen),
                unter(cmd::ErstellenEintrag, {punkt(cmd::NeuerSatz), punkt(cmd::NeueStimme)},
                      cmd::NeueStimme),
                punkt(cmd::Loeschen),
                trenner(),
                unter(cmd::Werkzeuge,
                      {punkt(cmd::Oktave), punkt(cmd::Transponieren), punkt(cmd::Abstaende),
                       punkt(cmd::TaktstricheRechnen), punkt(cmd::TaktstricheLoeschen),
                       punkt(cmd::Texter), punkt(cmd::Teilen), punkt(cmd::Pausen), trenner(),
                       unter(cmd::ExportAuswahl,
                             {punkt(cmd::ExportAuswahlTyp0), punkt(cmd::ExportAuswahlTyp2)},
                             cmd::ExportAuswahlTyp0)}),
                unter(cmd::AusgabeAuswahl,
                      {punkt(cmd::ExternSpielerAuswahl), spieler(cmd::InternSpielerAuswahl)}),
                texPopup(cmd::MusiXTeXAuswahl, cmd::TexErzeugenAuswahl, cmd::TexBildschirmAuswahl,
                         cmd::TexDruckerAuswahl, cmd::TexGraphikdateiAuswahl),
                trenner(),
                ansicht};
    // An unknown menu id gives an empty menu, which the caller can recognise by its size.
    return {};
}

// The tilde marks the digit as the mnemonic: k = 0 with the path "a.kvd" gives "~1 a.kvd".
std::string RecallMenuText(int k, const std::string& pfad) {
    // Sixteen bytes hold the tilde, the longest int with its sign (11 characters), the blank and
    // the terminator. The path is appended afterwards as a string, so its length is not bound by
    // this buffer.
    char nummer[16];
    std::snprintf(nummer, sizeof nummer, "~%d ", k + 1);
    return nummer + pfad;
}

// Joining lets a path with blanks work without quotes: the arguments "Mein" and "Lied.kvd" become
// "Mein Lied.kvd". Where the shell had split at several blanks, only one comes back.
std::string DateiAusBefehlszeile(const std::vector<std::string>& argumente) {
    std::string zeile;
    for (std::size_t i = 0; i < argumente.size(); ++i) {
        if (i) zeile += ' ';
        zeile += argumente[i];
    }
    // Only blanks are skipped, not tabs, and blanks at the end stay. This must come before the
    // quote test, which looks at the first character alone.
    std::size_t anfang = 0;
    while (anfang < zeile.size() && zeile[anfang] == ' ')
        ++anfang;
    zeile.erase(0, anfang);
    if (!zeile.empty() && zeile.front() == '"') {
        zeile.erase(0, 1);
        // The opening quote is already gone, so rfind cannot find it again; a line with only an
        // opening quote simply loses that one. Quotes in a line that does not begin with one are
        // left alone.
        auto ende = zeile.rfind('"');
        if (ende != std::string::npos) zeile.erase(ende, 1);
    }
    return zeile;
}

std::string FilterOhneGrossKlein(const std::string& filter) {
    std::string r;
    for (char c : filter) {
        // std::isalpha and its relatives are undefined for negative values, which a plain char may
        // hold for bytes from 128 up.
        unsigned char u = static_cast<unsigned char>(c);
        // The limit of 128 keeps the bytes of a UTF-8 sequence together whatever the locale calls
        // a letter, so an umlaut still matches in its given case only. "*.mid" becomes
        // "*.[mM][iI][dD]"; digits, dots and wildcards pass unchanged.
        if (std::isalpha(u) && u < 128) {
            r += '[';
            r += static_cast<char>(std::tolower(u));
            r += static_cast<char>(std::toupper(u));
            r += ']';
        } else {
            r += c;
        }
    }
    return r;
}

} // namespace klav
