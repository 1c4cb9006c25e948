// The options notebook (8100 "Einstellungen", command 150): every default setting of
// the profile on major tabs with their minor tabs, in the order of its rows. Directory
// changes reach the program and environment pages at once; closing, in whatever way,
// stores every page and writes the thirteen records. Commands 150, 181 and 182.
#pragma once

#include "shell/einstellungsbuecher.h"
#include "shell/optionenbuch.h"

#include <array>

namespace klav {

class Hauptfenster;
class Oberflaeche;
class ProgrammOptionenSeite;
class UmgebungsSeite;
class VerzeichnisSeite;

class OptionenNotizbuch : public KlangBuch {
    Q_OBJECT
  public:
    OptionenNotizbuch(Oberflaeche* ui, QWidget* owner = nullptr);
    ~OptionenNotizbuch() override;

    const OptionenBuch& buch() const { return buch_; }
    VerzeichnisSeite* verzeichnisse() const { return verzeichnisse_; }
    UmgebungsSeite* umgebung() const { return umgebung_; }
    ProgrammOptionenSeite* programm(int i) const { return programme_[static_cast<std::size_t>(i)]; }
    // Turns to row r (0-based) of the rows: its major tab and, under it, its minor tab.
    void ZeigeZeile(int r);
    // The row shown now.
    int zeile() const;

  protected:
    void Uebernommen() override;

  private:
    void frische(int nachricht);

    Oberflaeche* ui_;
    OptionenBuch buch_;
    VerzeichnisSeite* verzeichnisse_;
    UmgebungsSeite* umgebung_;
    std::array<ProgrammOptionenSeite*, MUSICTEX::Anzahl> programme_{};
    // Where each row sits: its major tab and its minor tab (-1 for a major's own page).
    std::array<std::pair<int, int>, OptionenZeilenAnzahl> orte_{};
};

// Command 150: ends the player of the document's last device slot, then the notebook,
// modally. 1 after it closed.
int ZeigeOptionen(Hauptfenster& h);
// Commands 150, 181 and 182.
void OptionenBefehl(Hauptfenster& h, int id);

} // namespace klav
