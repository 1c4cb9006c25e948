// The help library "klav.hlp": UTF-8 text, the first line "KLAVARO-HILFE 1", then
// panels, each opened by a line ".panel <number> <title>" and followed by its text.
// A line ".siehe <n> <n> ..." names related panels; lines starting with "#" are
// comments. Panel 0 is the help on using help.
#pragma once

#include "shell/hilfepanels.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace klav {

struct HilfePanel {
    int nummer = 0;
    std::string titel;
    std::string text; // paragraphs separated by empty lines
    std::vector<int> siehe;
};

class HilfeDatei {
  public:
    static constexpr const char* Kennung = "KLAVARO-HILFE 1";
    static constexpr const char* DateiName = "klav.hlp";
    static constexpr std::size_t MaxGroesse = 4u << 20;
    static constexpr std::size_t MaxPanels = 4096;
    static constexpr int MaxNummer = 65535;
    static constexpr int HilfeZurHilfe = hilfepanel::HilfeZurHilfe;

    // Reads and checks a file; nothing when it is missing, too large or damaged.
    static std::optional<HilfeDatei> Lies(const std::string& pfad);
    // Checks and splits the bytes of a help library.
    static std::optional<HilfeDatei> Zerlege(const char* daten, std::size_t laenge);

    const HilfePanel* Panel(int nummer) const;
    // Every panel but the help on help, ordered by title: the index.
    std::vector<const HilfePanel*> Index() const;
    std::size_t Anzahl() const { return panels_.size(); }

  private:
    std::map<int, HilfePanel> panels_;
};

} // namespace klav
