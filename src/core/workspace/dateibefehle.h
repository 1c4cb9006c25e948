// The file commands of the main window: new, open, save, save as, the imports, the
// recorded file and the recent entries, with the prompt for unsaved changes and the
// paths the file dialogs remember for the program run.
#pragma once

#include "score/kvd.h"
#include "score/lader.h"
#include "workspace/autosicherung.h"
#include "workspace/fenstertitel.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace klav {

// Saves as the save commands do: the save-as dialog while the document has the
// default name, else Sichern, which shows the message of a failure. Result as Sichern.
int SpeichereDokument(KVD& dok, Oberflaeche* ui);

// The open-dialog type of a command: 116 -> 1, 117 -> 2, every other -> 0.
int DateiTyp(int befehl);
// The loader of a dropped file: MIDI import for the extension "MID" in any case.
Ladeart LadeartFuerDatei(const std::string& pfad);

class DateiBefehle {
  public:
    static constexpr int Typen = 4;

    // lader: the loaders of the formats (the MIDI import comes from a higher layer).
    explicit DateiBefehle(Oberflaeche* ui, DokumentLader lader = {})
        : ui_(ui), lader_(std::move(lader)), autoSicherung_(ui), titel_(ui), status_(ui) {}

    // Told the changes of every document created from now on (the title's mark).
    void SetzeBeobachter(DokumentBeobachter* b) { beobachter_ = b; }
    // Called with a document just before it is destroyed: its windows close.
    void SetzeVorDemSchliessen(std::function<void(KVD&)> f) { vorDemSchliessen_ = std::move(f); }

    // Commands 111..119, 124..128 and the MusicXML import and export (1900, 1901);
    // other ids do nothing. The document may be replaced.
    void Befehl(int id, std::unique_ptr<KVD>& dok);

    // Offers to save unsaved changes (557); false when the user cancelled, or when
    // the changes were to be saved and are not.
    bool FrageUngesichert(KVD* dok);
    // Destroys the document and creates an empty one.
    int NeueDatei(std::unique_ptr<KVD>& dok);
    // The open dialog of the command's type; on OK the chosen file replaces the document.
    int LadeDatei(std::unique_ptr<KVD>& dok, int id);
    // The save-as dialog: 1 when cancelled or saved, 0 when the save failed.
    int SichernAls(KVD& dok);
    // Creates a document from a file and, once it exists, destroys the old one in its
    // favour (without asking). A load that failed (the file missing, damaged or cut
    // short) and an import that was cancelled or gave no piece leave the old document
    // as it was; false then.
    bool Ersetze(std::unique_ptr<KVD>& dok, const std::string& datei, Ladeart art);
    // A document on the profile defaults, loaded from datei ("" for a new one), with
    // the window's auto-save timer following it; *geladen tells whether the loader
    // produced it.
    std::unique_ptr<KVD> Erzeuge(const std::string& datei, Ladeart art, bool* geladen = nullptr);
    // Destroys the document: its name goes to the top of the recent files first,
    // then its windows close.
    void Schliesse(std::unique_ptr<KVD>& dok);

    // The MusicXML export (a higher layer), which the export command runs on the file
    // the user chose; 1 when it wrote the files (or started writing them beside the
    // editing), 0 after its message.
    using Exporter = std::function<int(const KVD&, Oberflaeche*, const std::string&)>;
    void SetzeMusicXmlExport(Exporter e) { musicxmlExport_ = std::move(e); }
    // The save dialog for the MusicXML export: the piece's base name in the exchange
    // directory first, then the last one chosen.
    int ExportiereMusicXml(const KVD& dok);

    const std::string& gemerkterPfad(int typ) const { return gemerkt_[typ]; }
    const std::string& gemerkterSicherungsPfad() const { return sicherung_; }

  private:
    void uebernimm(std::unique_ptr<KVD>& dok, std::unique_ptr<KVD> neu);
    void importiereAufnahme(std::unique_ptr<KVD>& dok);
    void oeffneRecall(std::unique_ptr<KVD>& dok, int k);

    Oberflaeche* ui_;
    DokumentLader lader_;
    AutoSicherung autoSicherung_;
    FensterTitel titel_;
    StatusZeile status_;
    DokumentBeobachter* beobachter_ = nullptr;
    std::function<void(KVD&)> vorDemSchliessen_;
    std::array<std::string, Typen> gemerkt_;
    std::string sicherung_;
    Exporter musicxmlExport_;
    std::string musicxmlZiel_;
};

} // namespace klav
