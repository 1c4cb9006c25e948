/*
 * Carries out the file commands on the one open document, which the caller owns and passes as a
 * unique_ptr that may be exchanged. Befehl first settles unsaved changes, then picks the action;
 * opening, importing and recalling end in Ersetze, which builds the new document with Erzeuge
 * while the old one still exists. uebernimm then closes the old one and moves the new one in. The
 * documents share one set of observers for timer, title and status line, so a failed load has to
 * put these back for the document that stays.
 */
#include "workspace/dateibefehle.h"

#include "common/befehlsids.h"
#include "common/einstellungen.h"
#include "common/inifile.h"
#include "common/pfad.h"
#include "common/texte.h"
#include "common/textids.h"
#include "common/verzeichnisse.h"
#include "score/verlauf.h"
#include "workspace/ausgabe.h"

#include <cctype>
#include <cstdio>

namespace klav {

namespace {

struct DialogTyp {
    int titel;
    const char* filter;
    int verzeichnis;
    Ladeart art;
};

// Indexed by DateiTyp, as is gemerkt_, so the order of the rows must match its results: ImportMidi
// gives 2, the row with "*.MID" and Ladeart::MIDI.
constexpr DialogTyp dialogTypen[DateiBefehle::Typen] = {
    {txt::LadenTitel, "*.KVD", VERZEICHNISSE::Dokumente, Ladeart::KVD2},
    {txt::ImportKlav1Titel, "*.KVD", VERZEICHNISSE::Austausch, Ladeart::KVD1},
    {txt::ImportMidiTitel, "*.MID", VERZEICHNISSE::Austausch, Ladeart::MIDI},
    {txt::MusicXmlImportTitel, "*.musicxml", VERZEICHNISSE::Austausch, Ladeart::MusicXML},
};

VERZEICHNISSE verzeichnisse(Oberflaeche* ui) {
    VERZEICHNISSE v = VERZEICHNISSE::Standard();
    HoleIniVerzeichnisse(ui, v);
    return v;
}

} // namespace

// Without a window nobody can be asked for a name, so a document under the default name is not
// saved and the result is 0.
int SpeichereDokument(KVD& dok, Oberflaeche* ui) {
    return dok.StandardDateiName() ? (ui ? ui->SichernAlsDialog(dok) : 0)
                                   : dok.Sichern(HoleSicherungsKopie(ui));
}

int DateiTyp(int befehl) {
    if (befehl == cmd::ImportKlav1) return 1;
    if (befehl == cmd::ImportMidi) return 2;
    if (befehl == cmd::ImportMusicXml) return 3;
    return 0;
}

Ladeart LadeartFuerDatei(const std::string& pfad) {
    std::string rest = pfad, ext;
    Trenne_Extension(rest, &ext);
    // toupper takes only unsigned char values or EOF; a byte above 127 can be negative as a char,
    // hence the inner cast. An extension not listed below, or none, falls through to KVD2.
    for (char& c : ext)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (ext == "MID") return Ladeart::MIDI;
    if (ext == "MUSICXML" || ext == "MXL") return Ladeart::MusicXML;
    return Ladeart::KVD2;
}

void DateiBefehle::Befehl(int id, std::unique_ptr<KVD>& dok) {
    switch (id) {
    case cmd::Neu:
        if (FrageUngesichert(dok.get())) NeueDatei(dok);
        break;
    case cmd::Laden:
    case cmd::ImportKlav1:
    case cmd::ImportMidi:
    case cmd::ImportMusicXml:
        if (FrageUngesichert(dok.get())) LadeDatei(dok, id);
        break;
    case cmd::ExportMusicXml:
        if (dok) ExportiereMusicXml(*dok);
        break;
    case cmd::Sichern:
        if (dok) SpeichereDokument(*dok, ui_);
        break;
    case cmd::SichernAls:
        if (dok) SichernAls(*dok);
        break;
    case cmd::ImportAufnahme:
        if (FrageUngesichert(dok.get())) importiereAufnahme(dok);
        break;
    default:
        // The recall ids are consecutive, so the difference is the entry's index: Recall1 gives 0,
        // Recall5 gives 4.
        if (id >= cmd::Recall1 && id <= cmd::Recall5 && FrageUngesichert(dok.get()))
            oeffneRecall(dok, id - cmd::Recall1);
        break;
    }
}

bool DateiBefehle::FrageUngesichert(KVD* dok) {
    if (!dok || !dok->modified()) return true;
    switch (Melde(ui_, txt::NichtGesichert, Symbol::Frage, Knoepfe::JaNeinAbbruch)) {
    case Antwort::Abbruch:
        return false;
    case Antwort::Ja:
        // Changes the user wanted kept are never dropped: when the save failed (its
        // message shown) or its dialog was cancelled, the command stops and the
        // document stays.
        SpeichereDokument(*dok, ui_);
        return !dok->modified();
    default:
        return true;
    }
}

int DateiBefehle::NeueDatei(std::unique_ptr<KVD>& dok) {
    uebernimm(dok, Erzeuge(std::string(), Ladeart::KVD2));
    return 1;
}

int DateiBefehle::LadeDatei(std::unique_ptr<KVD>& dok, int id) {
    const int typ = DateiTyp(id);
    const DialogTyp& d = dialogTypen[typ];
    VERZEICHNISSE v = verzeichnisse(ui_);
    // A reference, so each change below is remembered for this type, also when the dialog is
    // cancelled.
    std::string& pfad = gemerkt_[typ];
    if (pfad.empty() || !VerzeichnisDesPfadsDa(pfad)) {
        ErzeugeStandardVerzeichnis(v, d.verzeichnis);
        pfad = v.pfad(d.verzeichnis);
    } else {
        // After an earlier choice the path ends in a file name; it is cut off so that the filter
        // can take its place.
        Trenne_Pfad(pfad, nullptr);
    }
    Verbinde_Pfad(pfad, d.filter);
    auto gewaehlt = ui_ ? ui_->FrageDatei(d.titel, pfad, false) : std::nullopt;
    if (!gewaehlt) return 1;
    pfad = *gewaehlt;
    Ersetze(dok, *gewaehlt, d.art);
    // Tells whether a document is open, not whether the load worked: after a failed load the old
    // one stays and the result is 1.
    return dok ? 1 : 0;
}

int DateiBefehle::SichernAls(KVD& dok) {
    // Unlike LadeDatei, the last chosen path is offered again with its file name. It is rebuilt
    // from the documents directory only when nothing is remembered or its directory is gone.
    if (sicherung_.empty() || !VerzeichnisDesPfadsDa(sicherung_)) {
        VERZEICHNISSE v = verzeichnisse(ui_);
        ErzeugeStandardVerzeichnis(v, VERZEICHNISSE::Dokumente);
        sicherung_ = v.documentDir();
        Verbinde_Pfad(sicherung_, "*.KVD");
    }
    auto gewaehlt = ui_ ? ui_->FrageDatei(txt::SichernAlsTitel, sicherung_, true) : std::nullopt;
    if (!gewaehlt) return 1;
    sicherung_ = *gewaehlt;
    return dok.SichernAls(ui_, *gewaehlt, HoleSicherungsKopie(ui_));
}

int DateiBefehle::ExportiereMusicXml(const KVD& dok) {
    if (!musicxmlExport_) return 0;
    if (!StimmeExistiert(&dok)) {
        Melde(ui_, txt::KeineStimme, Symbol::Warnung, Knoepfe::Abbruch);
        return 0;
    }
    // Works on a copy, so a cancelled dialog leaves the remembered target as it was.
    std::string vorschlag = musicxmlZiel_;
    if (vorschlag.empty() || !VerzeichnisDesPfadsDa(vorschlag)) {
        VERZEICHNISSE v = verzeichnisse(ui_);
        ErzeugeStandardVerzeichnis(v, VERZEICHNISSE::Austausch);
        // The proposal takes the document's base name: "Sonate.KVD" becomes "Sonate.musicxml" in
        // the exchange directory.
        std::string name = dok.fileName();
        Trenne_Pfad(name, &name);
        Trenne_Extension(name, nullptr);
        vorschlag = v.exchangeDir();
        Verbinde_Pfad(vorschlag, name + ".musicxml");
    }
    auto gewaehlt = ui_ ? ui_->FrageDatei(txt::MusicXmlExportTitel, vorschlag, true) : std::nullopt;
    if (!gewaehlt) return 1;
    musicxmlZiel_ = *gewaehlt;
    return musicxmlExport_(dok, ui_, *gewaehlt);
}

bool DateiBefehle::Ersetze(std::unique_ptr<KVD>& dok, const std::string& datei, Ladeart art) {
    bool geladen = false;
    std::unique_ptr<KVD> neu = Erzeuge(datei, art, &geladen);
    // Only what was read completely replaces the open document: a file that is missing,
    // no document or cut short leaves it open with its windows, as a failed import does.
    if (!geladen && dok) {
        neu.reset();
        // The failed attempt ran on the same timer and may have started it. An unmodified document
        // needs none; for a modified one it is left running.
        if (ui_ && !dok->modified()) ui_->StoppeTimer(AutoSicherungsTimer);
        dok->SetzeDateiName(std::string(dok->fileName())); // the title names it again
        return false;
    }
    // Also reached after a failed load when no document was open: the new one is then kept, so dok
    // is not null afterwards, though the result is false.
    uebernimm(dok, std::move(neu));
    return geladen;
}

// neu must not be null, since it is used right after the move. The old document is closed first,
// while its name can still be read for the recent files.
void DateiBefehle::uebernimm(std::unique_ptr<KVD>& dok, std::unique_ptr<KVD> neu) {
    Schliesse(dok);
    dok = std::move(neu);
    // The timer follows the document that stays: a loader's changes may have started it.
    if (ui_ && !dok->modified()) ui_->StoppeTimer(AutoSicherungsTimer);
}

std::unique_ptr<KVD> DateiBefehle::Erzeuge(const std::string& datei, Ladeart art, bool* geladen) {
    auto dok = std::make_unique<KVD>(ui_, HoleIniVorgaben(ui_));
    // The observers are attached before loading so that they hear the loader's changes. Members
    // are handed over by address, so this object must live as long as the document notifies them.
    dok->MeldeAn(&autoSicherung_);
    dok->MeldeAn(&titel_);
    dok->MeldeAn(&status_);
    dok->MeldeAn(beobachter_);
    // The constructor ran before the title was attached, so the starting name is passed on by
    // hand.
    titel_.DateiNameGeaendert(dok->fileName());
    const bool ok = Lade(lader_, *dok, ui_, datei, art);
    if (geladen) *geladen = ok;
    // An import has no file of its own: it stays unsaved until it is saved, also
    // when undo goes back to where it began.
    if (ok && !datei.empty() && art != Ladeart::KVD2) dok->SetzeVeraendert();
    // What was loaded, created or imported is where the history starts.
    dok->FuehreVerlauf();
    return dok;
}

void DateiBefehle::Schliesse(std::unique_ptr<KVD>& dok) {
    if (!dok) return;
    // A document still under the default name has no file to reopen and leaves the recent list
    // alone.
    if (!dok->StandardDateiName()) {
        RECALL liste;
        HoleIniRecall(ui_, liste);
        SetzeRecallName(liste, dok->fileName());
        if (ui_) ui_->SetzeRecallMenu(liste);
        SchreibeIniRecall(ui_, liste);
    }
    if (vorDemSchliessen_) vorDemSchliessen_(*dok);
    dok.reset();
}

void DateiBefehle::importiereAufnahme(std::unique_ptr<KVD>& dok) {
    std::string datei = verzeichnisse(ui_).tempDir();
    Verbinde_Pfad(datei, "kv-play.mid");
    Ersetze(dok, datei, Ladeart::MIDI);
    // Removed whatever the import returned, so a failed one does not keep the recording either.
    std::remove(datei.c_str());
}

void DateiBefehle::oeffneRecall(std::unique_ptr<KVD>& dok, int k) {
    // Read before the document goes: closing it moves its own name to the top.
    RECALL liste;
    HoleIniRecall(ui_, liste);
    // Ignores a menu entry that is not filled: with three valid entries k = 2 is the last one
    // opened.
    if (k >= liste.gueltigeAnzahl()) return;
    Ersetze(dok, liste.eintrag(k), Ladeart::KVD2);
}

} // namespace klav
