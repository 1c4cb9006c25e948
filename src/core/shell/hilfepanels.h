// The panels of "klav.hlp" that the program opens. Every help button, help menu item
// and the first start take their panel number from this one table; the help library
// must hold each of them.
#pragma once

#include <array>

namespace klav::hilfepanel {

// An X macro: the rows are expanded twice below, into named constants and into an array of
// numbers, so a row added here reaches both. The numbers are written out and have gaps; they must
// equal those in the library's ".panel" lines, and a number changed on one side only opens another
// panel or none. Two rows with the same name do not compile, but two with the same number do.
// Every row except the last needs its trailing backslash, or the macro ends there.
#define KLAV_HILFEPANELS(X)                                                                        \
    X(HilfeZurHilfe, 0)                                                                            \
    X(Schnellstart, 1)                                                                             \
    X(ErsterStart, 2)                                                                              \
    X(Allgemein, 4)                                                                                \
    X(Verzeichnisse, 8)                                                                            \
    X(Programme, 9)                                                                                \
    X(TexUmgebung, 10)                                                                             \
    X(ExternerSequencer, 17)                                                                       \
    X(IniPfad, 18)                                                                                 \
    X(Sichern, 26)                                                                                 \
    X(StueckAllgemein, 34)                                                                         \
    X(Layout, 35)                                                                                  \
    X(Notensysteme, 36)                                                                            \
    X(SatzAllgemein, 37)                                                                           \
    X(StimmeAllgemein, 38)                                                                         \
    X(Graphikeditor, 41)                                                                           \
    X(Oktave, 42)                                                                                  \
    X(Transponieren, 43)                                                                           \
    X(Teilen, 44)                                                                                  \
    X(Pausen, 45)                                                                                  \
    X(Texteditor, 51)                                                                              \
    X(Liedtexteditor, 59)                                                                          \
    X(Erzeugen, 60)                                                                                \
    X(Texter, 68)                                                                                  \
    X(MidiImport, 71)                                                                              \
    X(ImportNoten, 72)                                                                             \
    X(ImportPositionen, 73)                                                                        \
    X(Dynamik, 75)                                                                                 \
    X(Kanal, 76)                                                                                   \
    X(InternerSpieler, 77)                                                                         \
    X(SpielerPausen, 78)                                                                           \
    X(Tasten, 90)

// Gives each name its explicit value, so the order of the rows does not matter here. The comma
// left after the last enumerator is allowed.
#define KLAV_HILFEPANEL_NAME(name, nummer) name = nummer,
// Unscoped, so a name converts to int without a cast, as HilfeDatei::HilfeZurHilfe uses it. The
// enclosing namespace keeps common words such as Layout or Pausen out of klav.
enum : int { KLAV_HILFEPANELS(KLAV_HILFEPANEL_NAME) };
#undef KLAV_HILFEPANEL_NAME

// Drops the name and keeps the number, so the rows become 0, 1, 2, 4, 8 and so on in table order.
#define KLAV_HILFEPANEL_NUMMER(name, nummer) nummer,
// Element type and size are deduced from the list, so no count has to be kept by hand. The
// deduction needs all numbers to have the same type, here int.
inline constexpr std::array Alle{KLAV_HILFEPANELS(KLAV_HILFEPANEL_NUMMER)};
#undef KLAV_HILFEPANEL_NUMMER

} // namespace klav::hilfepanel
