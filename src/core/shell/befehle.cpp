#include "shell/befehle.h"

#include <cctype>
#include <cstdio>

namespace klav {

namespace {

using B = Bereich;

const std::vector<Befehl> tabelle = {
    {110, 110, B::Keiner, ""},
    {111, 111, B::Datei, "Ctrl+N"},
    {112, 112, B::Datei, "Ctrl+O"},
    {113, 113, B::Datei, "Ctrl+S"},
    {114, 114, B::Datei, ""},
    {115, 115, B::Keiner, ""},
    {116, 116, B::Datei, ""},
    {117, 117, B::Datei, "Ctrl+I"},
    {118, 118, B::ExternImport, ""},
    {119, 119, B::Datei, ""},
    {120, 120, B::Keiner, ""},
    {121, 122, B::Container, ""},
    {123, 123, B::Beenden, "F3"},
    {124, 128, B::Datei, ""},
    {130, 130, B::Keiner, ""},
    {131, 131, B::Container, ""},
    {132, 132, B::Keiner, ""},
    {135, 135, B::Keiner, ""},
    {136, 136, B::Container, "Shift+F5"},
    {137, 137, B::TeX, "Shift+F8"},
    {138, 138, B::TeX, "Shift+F9"},
    {139, 139, B::TeX, "Shift+F4"},
    {150, 150, B::Optionen, ""},
    {160, 160, B::Keiner, ""},
    {161, 161, B::TeX, "F6"},
    {163, 163, B::TeX, "F2"},
    {164, 164, B::Keiner, ""},
    {165, 165, B::TeX, ""},
    {166, 166, B::TeX, "F7"},
    {167, 167, B::TeX, ""},
    {168, 168, B::TeX, "Shift+F7"},
    {169, 169, B::TeX, ""},
    {170, 170, B::TeX, "Ctrl+F7"},
    {171, 171, B::TeX, "F8"},
    {172, 172, B::TeX, "F9"},
    {173, 173, B::TeX, "F4"},
    {180, 180, B::Keiner, ""},
    {181, 182, B::Optionen, ""},
    {183, 183, B::Keiner, ""},
    {184, 187, B::Hilfe, ""},
    {188, 188, B::Produktinfo, ""},
    {190, 190, B::Container, "F11"},
    {191, 191, B::Container, "F12"},
    {192, 192, B::Container, "Shift+F11"},
    {700, 700, B::Container, "F5"},
    {701, 955, B::Container, ""},
    {1010, 1020, B::Container, ""},
    {1021, 1021, B::Keiner, ""},
    {1022, 1029, B::Container, ""},
    {1031, 1031, B::Keiner, ""},
    {1032, 1033, B::Container, ""},
    {1034, 1034, B::Keiner, ""},
    {1035, 1035, B::Container, ""},
    {1036, 1038, B::TeX, ""},
    {1039, 1039, B::Keiner, ""},
    {1040, 1040, B::TeX, ""},
    {1041, 1041, B::Keiner, ""},
    {1042, 1043, B::Container, ""},
    {1700, 1955, B::Container, ""},
};

MenuPunkt punkt(int id) {
    MenuPunkt p;
    p.id = id;
    return p;
}

MenuPunkt trenner() {
    return MenuPunkt{};
}

MenuPunkt unter(int id, std::vector<MenuPunkt> punkte, int standard = 0) {
    MenuPunkt p;
    p.id = id;
    p.unter = std::move(punkte);
    p.standard = standard;
    return p;
}

// The internal player cascade; its device items are added when devices exist.
MenuPunkt spieler(int id) {
    return unter(id, {}, id);
}

MenuPunkt texPopup(int kopf, int erzeugen, int bildschirm) {
    return unter(kopf, {punkt(erzeugen), trenner(), punkt(bildschirm), punkt(bildschirm + 1),
                        punkt(bildschirm + 2)});
}

} // namespace

const std::vector<Befehl>& Befehlstabelle() {
    return tabelle;
}

const Befehl* SucheBefehl(int id) {
    for (const Befehl& b : tabelle)
        if (id >= b.id && id <= b.bis) return &b;
    return nullptr;
}

Bereich BefehlsBereich(int id) {
    const Befehl* b = SucheBefehl(id);
    return b ? b->bereich : Bereich::Keiner;
}

std::vector<MenuPunkt> Menueleiste() {
    return {
        unter(110, {punkt(111), punkt(112), punkt(113), punkt(114), trenner(),
                    unter(115, {punkt(116), punkt(117), punkt(118)}, 117),
                    unter(120, {punkt(121), punkt(122)}, 121), trenner(), punkt(123), trenner()}),
        unter(130, {punkt(131), unter(132, {punkt(1016)}, 1016),
                    unter(135, {punkt(136), spieler(700)})}),
        unter(160, {punkt(161), punkt(163), trenner(),
                    unter(164, {punkt(166), punkt(168), punkt(170), trenner(), punkt(171),
                                punkt(172), punkt(173)}),
                    trenner(), punkt(137), punkt(138), punkt(139)}),
        unter(180, {punkt(150), trenner(), punkt(181), punkt(182)}),
        unter(183, {punkt(184), punkt(185), punkt(186), punkt(187), trenner(), punkt(188)}),
    };
}

std::vector<MenuPunkt> PopupMenu(int menuId) {
    MenuPunkt ansicht = unter(1041, {punkt(1042), punkt(1043)});
    if (menuId == cmd::PopupStueck)
        return {punkt(131),
                unter(132, {punkt(1016)}, 1016),
                trenner(),
                unter(120, {punkt(121), punkt(122)}, 121),
                unter(135, {punkt(136), spieler(700)}),
                texPopup(160, 161, 137),
                trenner(),
                ansicht};
    if (menuId == cmd::PopupEintrag)
        return {unter(1010, {punkt(1011), punkt(1012), punkt(1013)}, 1011),
                punkt(1014),
                unter(1015, {punkt(1016), punkt(1017)}, 1017),
                punkt(1020),
                trenner(),
                unter(1021, {punkt(1022), punkt(1023), punkt(1024), punkt(1025), punkt(1026),
                             punkt(1027), punkt(1028), punkt(1029), trenner(),
                             unter(1031, {punkt(1032), punkt(1033)}, 1032)}),
                unter(1034, {punkt(1035), spieler(1700)}),
                texPopup(1039, 1040, 1036),
                trenner(),
                ansicht};
    return {};
}

std::string RecallMenuText(int k, const std::string& pfad) {
    char nummer[16];
    std::snprintf(nummer, sizeof nummer, "~%d ", k + 1);
    return nummer + pfad;
}

std::string DateiAusBefehlszeile(const std::vector<std::string>& argumente) {
    std::string zeile;
    for (std::size_t i = 0; i < argumente.size(); ++i) {
        if (i) zeile += ' ';
        zeile += argumente[i];
    }
    std::size_t anfang = 0;
    while (anfang < zeile.size() && zeile[anfang] == ' ')
        ++anfang;
    zeile.erase(0, anfang);
    if (!zeile.empty() && zeile.front() == '"') {
        zeile.erase(0, 1);
        auto ende = zeile.rfind('"');
        if (ende != std::string::npos) zeile.erase(ende, 1);
    }
    return zeile;
}

std::string FilterOhneGrossKlein(const std::string& filter) {
    std::string r;
    for (char c : filter) {
        unsigned char u = static_cast<unsigned char>(c);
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
