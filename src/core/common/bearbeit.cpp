#include "common/bearbeit.h"

#include "common/texte.h"

namespace klav {

namespace {

// Without a dialog a cancel still has to set the flag, so it goes straight to HebeAbbruch; the end
// command has nothing to close and is dropped.
void sende(Bearbeiten& lauf, int befehl) {
    if (lauf.dialogWindow)
        lauf.dialogWindow->Befehl(befehl);
    else if (befehl == BefehlAbbruch)
        lauf.HebeAbbruch(nullptr);
}

} // namespace

void Bearbeiten::starter(void* record) {
    auto& lauf = *static_cast<Bearbeiten*>(record);
    lauf.gemeldet.store(false);
    bool fertig = lauf.worker ? lauf.worker(lauf) : false;
    if (!fertig && !lauf.abgebrochen()) {
        // The worker's own message (a file it cannot write) is the one the user reads;
        // notice 599 after it would only repeat that the run did not finish. A run with
        // a notice of its own (the installer's) tells the state it leaves, and keeps it.
        if (!lauf.gemeldet.load() || lauf.abbruchText != txt::BearbeitungAbgebrochen)
            sende(lauf, BefehlAbbruch);
        // A dialog that ignores the command must not turn the failure into success.
        if (!lauf.abgebrochen()) lauf.cancelled.store(1);
    }
    sende(lauf, BefehlEnde);
}

bool Bearbeiten::HebeAbbruch(Oberflaeche* ui, const std::function<void()>& sperreKnopf) {
    int32_t vorher = 0;
    // Only the call that turns 0 into 1 goes on, so two cancels at the same time still give one
    // message.
    if (!cancelled.compare_exchange_strong(vorher, 1)) return false;
    if (sperreKnopf) sperreKnopf();
    klav::Melde(ui, abbruchText, Symbol::Warnung, Knoepfe::Abbruch);
    return true;
}

bool Bearbeiten::bearbeite(Oberflaeche* ui) {
    if (ui) return ui->ZeigeBearbeitung(*this, true);
    return BearbeiteOhneDialog(*this, nullptr);
}

bool BearbeiteOhneDialog(Bearbeiten& lauf, Oberflaeche* ui) {
    class OhneFenster : public BearbeitenDialog {
      public:
        OhneFenster(Bearbeiten& l, Oberflaeche* u) : lauf_(l), ui_(u) {}
        void SetzeTexte(const std::string&, const std::string&, const std::string&) override {}
        void Fortschritt(int) override {}
        void Befehl(int id) override {
            if (id == BefehlAbbruch) lauf_.HebeAbbruch(ui_);
        }
        Oberflaeche* Meldungen() override { return ui_; }

      private:
        Bearbeiten& lauf_;
        Oberflaeche* ui_;
    };
    BearbeitenDialog* vorher = lauf.dialogWindow;
    OhneFenster dialog(lauf, ui);
    // A dialog the caller set (a recorder) keeps the commands.
    if (!vorher) lauf.dialogWindow = &dialog;
    // Lets a record be run again; a cancel raised before this point is forgotten.
    lauf.cancelled.store(0);
    Bearbeiten::starter(&lauf);
    // dialog is a local object, so the pointer to it must not outlive this call.
    lauf.dialogWindow = vorher;
    return !lauf.abgebrochen();
}

void Bearbeiten::starte(Oberflaeche* ui) {
    if (ui) {
        ui->ZeigeBearbeitung(*this, false);
        return;
    }
    bearbeite(nullptr);
}

Antwort Bearbeiten::Melde(Oberflaeche* ersatz, int textId, Symbol symbol, Knoepfe knoepfe,
                          const std::string& einsetzen) {
    return MeldeText(ersatz, textId, TextMit(textId, einsetzen), symbol, knoepfe);
}

Antwort Bearbeiten::MeldeText(Oberflaeche* ersatz, int textId, const std::string& text,
                              Symbol symbol, Knoepfe knoepfe) {
    gemeldet.store(true);
    Oberflaeche* ui = dialogWindow ? dialogWindow->Meldungen() : nullptr;
    return klav::MeldeText(ui ? ui : ersatz, textId, text, symbol, knoepfe);
}

std::string FortschrittsText(int prozent, uint32_t barWidth) {
    if (prozent < 0) prozent = 0;
    if (prozent > 100) prozent = 100;
    // n counts half blocks: 50 percent at width 23 gives 23, so 11 full blocks and a half one; 100
    // percent gives 46, so 23 full blocks.
    unsigned long n = static_cast<unsigned long>(prozent) * barWidth / 50;
    std::string text;
    for (unsigned long k = 0; k < n / 2; ++k)
        text += "\u2588";
    if (n % 2) text += "\u258C";
    return text;
}

} // namespace klav
