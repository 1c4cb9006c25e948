/*
 * Keeps a table of started programs under handles that count up from 1. Starte enters the handle
 * before it creates the process. The process's end callback then runs beendet, which tells the
 * display, calls the caller's notice, erases the entry and wakes Warte. sperre_ guards the table,
 * the counter and ende_, while anzeigeSperre_ guards the display pointer and is held during calls
 * to it. Where both are held, anzeigeSperre_ is taken first, as on Starte's failure path; the
 * reverse order could deadlock.
 */
#include "common/sitzungen.h"

#include <vector>

namespace klav {

Sitzungen& Sitzungen::Alle() {
    // Never destroyed: reading threads of programs that go on by themselves may still
    // report while the process ends.
    static Sitzungen* alle = new Sitzungen;
    return *alle;
}

void Sitzungen::SetzeAnzeige(SitzungsAnzeige* anzeige) {
    std::lock_guard<std::mutex> l(anzeigeSperre_);
    anzeige_ = anzeige;
}

void Sitzungen::beendet(ProgrammHandle h, const ProzessErgebnis& e) {
    ProgrammEndeMeldung meldung;
    bool mitAnzeige = false;
    {
        std::lock_guard<std::mutex> l(sperre_);
        auto it = eintraege_.find(h);
        if (it == eintraege_.end()) return;
        // Moved out so that it can run with no lock held: the notice may itself call Laeuft or
        // Starte. If it waits for its own handle, it waits out the whole time, since the entry
        // goes only after it returns.
        meldung = std::move(it->second->beimEnde);
        mitAnzeige = it->second->mitAnzeige;
        it->second->beendet = true;
    }
    if (mitAnzeige) {
        std::lock_guard<std::mutex> l(anzeigeSperre_);
        if (anzeige_) anzeige_->Beendet(h, e);
    }
    if (meldung) meldung(h, e);
    // The program leaves the list once everyone was told; its process object goes with
    // it, here on its own reading thread, which it then lets go.
    Prozess fertig;
    {
        std::lock_guard<std::mutex> l(sperre_);
        // Looked up again because BeendeAlle may have emptied the table while the notices ran.
        auto it = eintraege_.find(h);
        if (it == eintraege_.end()) return;
        fertig = std::move(it->second->prozess);
        eintraege_.erase(it);
    }
    endeSignal_.notify_all();
}

ProgrammHandle Sitzungen::Starte(ProzessAuftrag auftrag, bool mitAnzeige, const std::string& titel,
                                 ProgrammEndeMeldung beimEnde, int* startFehler) {
    auto eintrag = std::make_shared<Eintrag>();
    eintrag->mitAnzeige = mitAnzeige;
    eintrag->beimEnde = std::move(beimEnde);
    ProgrammHandle h;
    {
        std::lock_guard<std::mutex> l(sperre_);
        if (ende_) return 0;
        h = naechster_++;
        // Entered before the process exists, so that a program that ends at once still finds its
        // entry in beendet.
        eintraege_[h] = eintrag;
    }
    if (mitAnzeige) {
        auftrag.ausgabe = AusgabeArt::Getrennt;
        auftrag.grenze = std::size_t(64) << 10;
        auftrag.beiAusgabe = [this, h](const char* d, std::size_t n, bool fehler) {
            std::lock_guard<std::mutex> l(anzeigeSperre_);
            if (anzeige_) anzeige_->Ausgabe(h, std::string(d, n), fehler);
        };
    } else {
        auftrag.ausgabe = AusgabeArt::Verwerfen;
    }
    // The display learns of the program before its first output: the reading thread
    // waits for this lock.
    std::unique_lock<std::mutex> anzeige(anzeigeSperre_, std::defer_lock);
    if (mitAnzeige) anzeige.lock();
    Prozess p(auftrag, [this, h](const ProzessErgebnis& e) { beendet(h, e); });
    if (!p.Gestartet()) {
        if (startFehler) *startFehler = p.Warte().startFehler;
        std::lock_guard<std::mutex> l(sperre_);
        eintraege_.erase(h);
        return 0;
    }
    if (mitAnzeige && anzeige_) anzeige_->Begonnen(h, titel);
    if (anzeige.owns_lock()) anzeige.unlock();
    std::lock_guard<std::mutex> l(sperre_);
    // beendet may already have erased the entry. The shared pointer keeps it valid here, and the
    // process object then goes with it when Starte returns.
    eintrag->prozess = std::move(p);
    return h;
}

bool Sitzungen::Laeuft(ProgrammHandle h) {
    std::lock_guard<std::mutex> l(sperre_);
    auto it = eintraege_.find(h);
    // False as soon as beendet has marked the entry, while Warte and Laufende still count it until
    // its notices are done.
    return it != eintraege_.end() && !it->second->beendet;
}

void Sitzungen::Beende(ProgrammHandle h) {
    std::lock_guard<std::mutex> l(sperre_);
    auto it = eintraege_.find(h);
    if (it != eintraege_.end()) it->second->prozess.Beende();
}

bool Sitzungen::Warte(ProgrammHandle h, std::chrono::milliseconds dauer) {
    std::unique_lock<std::mutex> l(sperre_);
    // The condition is tested before any waiting, so an unknown handle, 0 included, gives true at
    // once.
    return endeSignal_.wait_for(l, dauer, [&] { return eintraege_.count(h) == 0; });
}

std::size_t Sitzungen::Laufende() {
    std::lock_guard<std::mutex> l(sperre_);
    return eintraege_.size();
}

void Sitzungen::BeendeAlle() {
    SetzeAnzeige(nullptr);
    std::map<ProgrammHandle, std::shared_ptr<Eintrag>> alle;
    {
        std::lock_guard<std::mutex> l(sperre_);
        ende_ = true;
        for (auto& [h, e] : eintraege_)
            e->beimEnde = nullptr;
        // Swapped out so that the programs are waited for without sperre_: their reading threads
        // need it in beendet, where they now find no entry and return.
        alle.swap(eintraege_);
    }
    for (auto& [h, e] : alle)
        if (!e->mitAnzeige) e->prozess.Loese();
    alle.clear(); // ends and waits for the text programs
}

} // namespace klav
