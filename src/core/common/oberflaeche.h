// The one interface through which the core talks to the user. The Qt shell
// implements it with message boxes and timers; tests implement it with recorders.
#pragma once

#include <optional>
#include <string>

namespace klav {

class RECALL;
class KVD;
class MIDIIMPORT;
class DYNAMIK;
struct Bearbeiten;

enum class Symbol { Information, Warnung, Fehler, Frage };
enum class Knoepfe { Ok, Abbruch, OkAbbruch, JaNein, JaNeinAbbruch };
enum class Antwort { Ok, Abbruch, Ja, Nein };

// A window of the program as the core sees it; null means none.
using Fenster = void*;

constexpr int AutoSicherungsTimer = 1;

class Oberflaeche {
  public:
    virtual ~Oberflaeche() = default;

    // Shows the message box for a string id; text is the id's text with any insertion done.
    virtual Antwort Nachricht(int textId, const std::string& text, Symbol symbol,
                              Knoepfe knoepfe) = 0;
    virtual void Wartezeiger(bool /*an*/) {}
    virtual void StarteTimer(int /*id*/, unsigned long /*millisekunden*/) {}
    virtual void StoppeTimer(int /*id*/) {}
    // The frame title of the main window.
    virtual void SetzeFensterTitel(const std::string& /*titel*/) {}
    // The main window's status line: what a command has just done.
    virtual void ZeigeStatus(const std::string& /*text*/) {}
    // Dialog "INI-Datei": the profile directory, or nothing when the user gave none.
    virtual std::optional<std::string> FrageIniPfad(const std::string& /*vorgabe*/) {
        return std::nullopt;
    }
    // Rebuilds the recent-files items of the "~Datei" menu.
    virtual void SetzeRecallMenu(const RECALL& /*liste*/) {}
    // The save-as dialog for a document with the default name; the result of the save
    // (0 when it failed or the dialog is not available).
    virtual int SichernAlsDialog(KVD& /*dok*/) { return 0; }
    // Shows the progress dialog of a worker run, modal or modeless; for the modal
    // form true when nothing cancelled the run.
    virtual bool ZeigeBearbeitung(Bearbeiten& /*lauf*/, bool /*modal*/) { return false; }
    // Closes a tool window of the document: with command 1 (OK) or a close request.
    virtual void SchliesseFenster(Fenster /*fenster*/, bool /*mitOk*/) {}
    // The MIDI import notebook (13000) on copies of the settings; false on "~Abbruch".
    // Without a dialog the settings are taken as they are.
    virtual bool FrageMIDIImport(MIDIIMPORT& /*einstellungen*/, DYNAMIK& /*dynamik*/) {
        return true;
    }
    // The system file dialog: title string id, the initial file name (a directory
    // followed by a filter such as "*.KVD"), save-as or open mode. The chosen full
    // file name, or nothing when the dialog did not end with OK.
    virtual std::optional<std::string> FrageDatei(int /*titelId*/, const std::string& /*vorgabe*/,
                                                  bool /*sichern*/) {
        return std::nullopt;
    }
};

// Shows the message of textId (with "%s" replaced by einsetzen); with no interface
// the message has nowhere to go and the default answer is returned.
Antwort Melde(Oberflaeche* ui, int textId, Symbol symbol, Knoepfe knoepfe,
              const std::string& einsetzen = {});
// The same with the text already filled in.
Antwort MeldeText(Oberflaeche* ui, int textId, const std::string& text, Symbol symbol,
                  Knoepfe knoepfe);

} // namespace klav
