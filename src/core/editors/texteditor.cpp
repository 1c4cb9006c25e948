/*
 * Edits one voice of a KVD document, by single entries or marked blocks, and keeps current, the
 * marks and the form in step with it. A typical operation checks its Kann condition, reads the
 * form or the clipboard, changes the note vector, reports through geaendert and reloads the form
 * with zeigeAktuellen. Changes from elsewhere arrive as observer calls, which adjust the indices
 * and go on through vonAussen; eigen_ keeps the two paths apart. Marks hold entry indices, not
 * list lines, so ListenPosition and EintragAnPosition convert between them.
 */
#include "editors/texteditor.h"

#include "common/befehlsids.h"
#include "editors/notenblock.h"
#include "editors/woerter.h"
#include "score/kvd.h"
#include "score/verlauf.h"

#include <cctype>

namespace klav {

namespace {

// Gives Noten() something to refer to when there is no voice; being static, it outlives the
// callers' references.
const std::vector<NOTE>& keineNoten() {
    static const std::vector<NOTE> leer;
    return leer;
}

// 35 arrows: before the block's first entry and after its last.
std::string markierung(const char* pfeil) {
    std::string s;
    for (int i = 0; i < 35; ++i)
        s += pfeil;
    return s;
}

constexpr long Geschuetzt = 3; // clef, key signature and tempo of a new voice

} // namespace

TEXTEDITOR::TEXTEDITOR(KVD* document_, int movement_, int voice_, Oberflaeche* ui,
                       Zwischenablage* ablage)
    : document(document_), movement(movement_), voice(voice_), ui_(ui), ablage_(ablage) {
    blockStart.fill(-1);
    blockEnd.fill(-1);
    if (voice < 0 || voice >= static_cast<int>(blockStart.size())) voice = 0; // marks per voice
    const SATZ* satz = document ? document->HoleSatz(movement) : nullptr;
    words = WortListe(satz ? satz->noteText : std::nullopt);
    if (document) document->MeldeAn(this);
}

TEXTEDITOR::~TEXTEDITOR() {
    if (document) document->MeldeAb(this);
}

// With the pointer cleared, the destructor no longer calls MeldeAb and Noten() falls back to the
// empty list.
void TEXTEDITOR::DokumentGeschlossen() {
    document = nullptr;
}

void TEXTEDITOR::SatzEingefuegt(uint8_t s) {
    // An insertion at the editor's own index also pushes it up: movement 2 becomes 3 when s is 2.
    // A movement of -1 stays, as s is unsigned.
    if (s <= movement) ++movement;
}

void TEXTEDITOR::SatzEntfernt(uint8_t s) {
    if (s < movement) {
        --movement;
    } else if (s == movement) {
        movement = -1; // its voices went first, so the window has been told
        if (beiAenderung) beiAenderung(Anlass::Weg);
    }
}

void TEXTEDITOR::StimmeEingefuegt(uint8_t s, uint8_t v) {
    if (s != movement) return;
    // The marks belong to the voices: they move up with them.
    std::copy_backward(blockStart.begin() + v, blockStart.end() - 1, blockStart.end());
    // With v = 3 the values at 3..253 move to 4..254 and the last one drops out. The ranges
    // overlap to the right, so the copy has to run backward.
    std::copy_backward(blockEnd.begin() + v, blockEnd.end() - 1, blockEnd.end());
    blockStart[v] = blockEnd[v] = -1;
    if (v <= voice) ++voice;
    vonAussen(Anlass::Stimmen);
}

void TEXTEDITOR::StimmeEntfernt(uint8_t s, uint8_t v) {
    if (s != movement || movement < 0) return;
    // The marks of later voices slide down by one; the overlap is to the left here, so a forward
    // copy is right. The last slot is then free and gets cleared.
    std::copy(blockStart.begin() + v + 1, blockStart.end(), blockStart.begin() + v);
    std::copy(blockEnd.begin() + v + 1, blockEnd.end(), blockEnd.begin() + v);
    blockStart.back() = blockEnd.back() = -1;
    if (document && document->HoleStimmenAnzahl(movement) == 0) {
        voice = 0;
        if (beiAenderung) beiAenderung(Anlass::Weg);
        return;
    }
    // Its own voice gone: back to the first voice, from its start.
    if (v == voice) {
        voice = 0;
        current = 0;
    } else if (v < voice) {
        --voice;
    }
    vonAussen(Anlass::Stimmen);
}

void TEXTEDITOR::NotenGeaendert(uint8_t s, uint8_t v) {
    // Reports raised by geaendert or leereStimme are ignored here; otherwise ZeigeStimme would
    // reset the form in the middle of an operation.
    if (!eigen_ && s == movement && v == voice) vonAussen(Anlass::Eintraege);
}

void TEXTEDITOR::EinstellungGeaendert(int s, int /*v*/) {
    // A negative s concerns all movements. The words are split again below because the movement's
    // text may be among the changed settings.
    if (movement < 0 || (s >= 0 && s != movement)) return;
    const SATZ* satz = document ? document->HoleSatz(movement) : nullptr;
    words = WortListe(satz ? satz->noteText : std::nullopt);
    vonAussen(Anlass::Eintraege);
}

void TEXTEDITOR::vonAussen(Anlass anlass) {
    // The state is brought up to date first, so the callback already sees valid marks, current and
    // form.
    ZeigeStimme();
    if (beiAenderung) beiAenderung(anlass);
}

// The editor's own edits in place: reported (and not taken as a change from
// elsewhere), the document marked modified.
void TEXTEDITOR::geaendert() {
    eigen_ = true;
    document->NotenGeaendert(movement, voice);
    eigen_ = false;
    document->SetzeVeraendert();
    SchliesseSchritt(document, cmd::TextEditor);
}

// Null when the document is closed or the voice is missing. Callers test for that or have passed a
// Kann check that proves an entry exists.
std::vector<NOTE>* TEXTEDITOR::noten() {
    return document ? document->HoleNoten(movement, voice) : nullptr;
}

const std::vector<NOTE>& TEXTEDITOR::Noten() const {
    const std::vector<NOTE>* n = document ? document->HoleNoten(movement, voice) : nullptr;
    return n ? *n : keineNoten();
}

std::string TEXTEDITOR::SatzTitel() const {
    const SATZ* satz = document ? document->HoleSatz(movement) : nullptr;
    return satz ? satz->title() : "";
}

std::string TEXTEDITOR::StimmenName() const {
    const STIMME* st = document ? document->HoleStimme(movement, voice) : nullptr;
    return st ? st->name() : "";
}

long TEXTEDITOR::ListenZeilenAnzahl() const {
    bool markiert = blockStart[voice] >= 0 && blockEnd[voice] >= 0;
    return Anzahl() + (markiert ? 2 : 0);
}

long TEXTEDITOR::ListenPosition(long i) const {
    long bs = blockStart[voice], be = blockEnd[voice];
    if (bs < 0 || be < 0) return i;
    // Each comparison adds 1 for a marker line above the entry. With marks 3 and 5, entry 2 stays
    // at 2, entry 3 goes to 4, entry 5 to 6 and entry 6 to 8.
    return i + (i >= bs) + (i > be);
}

long TEXTEDITOR::EintragAnPosition(long position) const {
    // The marks are both set or both clear, with blockStart <= blockEnd < count.
    long bs = blockStart[voice], be = blockEnd[voice];
    long i = position;
    if (bs >= 0 && be >= 0) {
        // The inverse of ListenPosition: with marks 3 and 5 the marker lines are 3 and 7, position
        // 4 is entry 3 and position 8 is entry 6.
        if (position == bs || position == be + 2) return -1;
        if (position > be + 2)
            i = position - 2;
        else if (position > bs)
            i = position - 1;
    }
    return i >= 0 && i < Anzahl() ? i : -1;
}

std::string TEXTEDITOR::ListenZeile(long position) const {
    long i = EintragAnPosition(position);
    if (i < 0) {
        // The -1 stands for a marker line as well as for a position outside the list; this test
        // separates them.
        if (position < 0 || position >= ListenZeilenAnzahl()) return "";
        return position == blockStart[voice] ? markierung("\u2193") : markierung("\u2191");
    }
    return EintragZeile(Noten()[static_cast<std::size_t>(i)], static_cast<unsigned long>(i), words);
}

bool TEXTEDITOR::KannVeraendern() const {
    if (current < 0 || current >= Anzahl()) return false;
    // Entries 0 to 2 may be changed but must keep their type, so the form has to be set to the
    // same kind as the stored entry.
    if (current >= Geschuetzt) return true;
    unsigned art = Noten()[static_cast<std::size_t>(current)].kind();
    return (art == ArtSchluessel && form.entryType == TypSchluessel) ||
           (art == ArtTonart && form.entryType == TypVorzeichen) ||
           (art == ArtTempo && form.entryType == TypTempo);
}

bool TEXTEDITOR::KannEinfuegen() const {
    // The upper bound excludes the position after the last entry, where current stands after an
    // append.
    return current >= Geschuetzt && current < Anzahl();
}

bool TEXTEDITOR::KannLoeschen() const {
    return KannEinfuegen();
}

bool TEXTEDITOR::KannBlockMarkieren() const {
    return current >= Geschuetzt && current < Anzahl();
}

bool TEXTEDITOR::KannKopieren() const {
    return blockStart[voice] >= 0 && blockEnd[voice] >= 0;
}

bool TEXTEDITOR::KannBlockEinfuegen() const {
    // Unlike a single entry, a block may also go in at the count, which fuegeEin treats as
    // appending.
    return HatNotenBlock(ablage_) && current >= Geschuetzt && current <= Anzahl();
}

bool TEXTEDITOR::KannBlockAnhaengen() const {
    return HatNotenBlock(ablage_);
}

void TEXTEDITOR::LeereForm() {
    LeereEingabe(form);
    typed = false;
}

// ZeigeEintrag resets the form, and with it the typing router.
void TEXTEDITOR::zeigeAktuellen() {
    // At the position after the last entry there is nothing to show, and the form stays as it is.
    if (current < 0 || current >= Anzahl()) return;
    ZeigeEintrag(Noten()[static_cast<std::size_t>(current)], words, form);
    typed = false;
}

void TEXTEDITOR::ZeigeStimme() {
    // The marks are checked before anything converts list positions with them. A current at or
    // beyond the count falls back to the last entry. In an empty voice zeigeAktuellen does
    // nothing, so the form stays as LeereForm left it.
    pruefeMarken();
    if (Anzahl() == 0) {
        form.entryType = TypNote;
        current = 0;
    } else if (current >= Anzahl() || current < 0) {
        current = Anzahl() - 1;
    }
    LeereForm();
    zeigeAktuellen();
}

long TEXTEDITOR::AusgewaehltePosition() const {
    long n = Anzahl();
    if (n == 0) return -1;
    return ListenPosition(current < n ? current : n - 1);
}

long TEXTEDITOR::WaehleZeile(long position) {
    long zeilen = ListenZeilenAnzahl();
    if (zeilen == 0 || Anzahl() == 0) return -1;
    if (position < 0) position = 0;
    if (position >= zeilen) position = zeilen - 1;
    // A marker line hands the selection to the line below, or to the one above if it is the last.
    // At least one entry lies between the markers, so one step is enough.
    if (EintragAnPosition(position) < 0)
        position = position + 1 < zeilen ? position + 1 : position - 1;
    long i = EintragAnPosition(position);
    if (i < 0) return -1;
    current = i;
    zeigeAktuellen();
    return position;
}

void TEXTEDITOR::pruefeMarken() {
    long n = Anzahl();
    long& bs = blockStart[voice];
    long& be = blockEnd[voice];
    // An end beyond the voice is pulled in: marks 3 and 8 with six entries become 3 and 5. A pair
    // that is half set, reversed or starts past the end is cleared as a whole.
    if (be >= n) be = n - 1;
    if (bs < 0 || be < 0 || be < bs || bs >= n) bs = be = -1;
}

bool TEXTEDITOR::fuegeEin(long position, const std::vector<NOTE>& neu) {
    std::vector<NOTE>* v = noten();
    if (!v) return false;
    if (position < 0 || position > static_cast<long>(v->size())) return false;
    v->insert(v->begin() + position, neu.begin(), neu.end());
    geaendert();
    return true;
}

void TEXTEDITOR::leereStimme() {
    if (!document) return;
    eigen_ = true;
    document->SetzeNoten(movement, voice, {});
    document->SetzeNotenAnzahl(movement, voice, 0);
    eigen_ = false;
    SchliesseSchritt(document, cmd::TextEditor);
    blockStart[voice] = blockEnd[voice] = -1;
    LeereForm();
    current = 0;
}

bool TEXTEDITOR::Anhaengen() {
    NOTE neu;
    // The voice is looked up first, so the form is not read, and no message appears, when there is
    // nothing to append to.
    if (!noten() || !LeseEingabe(form, neu, ui_)) return false;
    long ende = Anzahl();
    if (!fuegeEin(ende, {neu})) return false;
    current = ende;
    zeigeAktuellen(); // the new line is selected, which shows it
    LeereForm();
    // Standing at the count lets the user type the next entry straight away. The offset texts are
    // filled in after LeereForm, which would otherwise reset them.
    current = Anzahl();
    auto abstand = NaechsterAbstand(neu);
    form.offsetNumText = abstand.first;
    form.offsetDenText = abstand.second;
    return true;
}

bool TEXTEDITOR::Einfuegen() {
    if (!KannEinfuegen()) return false;
    NOTE neu;
    if (!LeseEingabe(form, neu, ui_)) return false;
    // The new entry goes before the current one and takes over its index, so current now names the
    // new entry.
    if (!fuegeEin(current, {neu})) return false;
    zeigeAktuellen();
    return true;
}

bool TEXTEDITOR::Veraendern() {
    if (!KannVeraendern()) return false;
    std::vector<NOTE>& v = *noten();
    // Works on a copy, so a form that fails its check leaves the stored entry untouched.
    NOTE e = v[static_cast<std::size_t>(current)];
    if (!LeseEingabe(form, e, ui_)) return false;
    v[static_cast<std::size_t>(current)] = e;
    geaendert();
    zeigeAktuellen();
    return true;
}

bool TEXTEDITOR::Loeschen() {
    if (!KannLoeschen()) return false;
    std::vector<NOTE>& v = *noten();
    if (v.size() <= 1) {
        leereStimme();
    } else {
        v.erase(v.begin() + current);
        long n = Anzahl();
        // The following entry has moved into the gap and becomes current; after deleting the last
        // one, its predecessor does.
        if (current >= n) current = n - 1;
        long& bs = blockStart[voice];
        long& be = blockEnd[voice];
        if (be >= n) be = n - 1;
        if (be >= 0 && be < bs) bs = be = -1;
        zeigeAktuellen();
    }
    geaendert();
    return true;
}

bool TEXTEDITOR::BlockAnfang() {
    if (!KannBlockMarkieren()) return false;
    blockStart[voice] = current;
    // An unset end is -1 and thus also less than current, so the first mark makes a block of one
    // entry. This keeps both marks set or both clear.
    if (blockEnd[voice] < current) blockEnd[voice] = current;
    return true;
}

bool TEXTEDITOR::BlockEnde() {
    if (!KannBlockMarkieren()) return false;
    blockEnd[voice] = current;
    // Here an unset start needs its own test, as -1 is never greater than current.
    if (blockStart[voice] > current || blockStart[voice] < 0) blockStart[voice] = current;
    return true;
}

bool TEXTEDITOR::Kopieren() {
    pruefeMarken();
    if (!KannKopieren()) return false;
    const std::vector<NOTE>& v = Noten();
    long bs = blockStart[voice], be = blockEnd[voice];
    // Both marks are inclusive, hence the + 1: marks 3 and 5 copy three entries.
    return SchreibeNotenBlock(ablage_, v.data() + bs, static_cast<std::size_t>(be - bs + 1));
}

bool TEXTEDITOR::Ausschneiden() {
    // Copying comes first, so a clipboard that refuses the block leaves the voice uncut.
    if (!Kopieren()) return false;
    std::vector<NOTE>& v = *noten();
    long bs = blockStart[voice], be = blockEnd[voice];
    blockStart[voice] = blockEnd[voice] = -1;
    // A block can start at 0 when BlockAnhaengen filled an empty voice; cutting all of it empties
    // the voice again.
    if (bs == 0 && be + 1 >= static_cast<long>(v.size())) {
        leereStimme();
    } else {
        v.erase(v.begin() + bs, v.begin() + be + 1);
        long n = Anzahl();
        // Cutting 3..5 out of eight entries leaves five and selects entry 3; out of six it leaves
        // three and selects entry 2.
        current = bs < n ? bs : n - 1;
        zeigeAktuellen();
    }
    geaendert();
    return true;
}

bool TEXTEDITOR::BlockEinfuegen() {
    if (!KannBlockEinfuegen()) return false;
    std::vector<NOTE> block = LeseNotenBlock(ablage_);
    // HatNotenBlock only tells that an image exists; one without a whole entry still gives an
    // empty block.
    if (block.empty()) return false;
    long ziel = current;
    if (!fuegeEin(ziel, block)) return false;
    // The pasted block becomes the marked one: three entries at 4 set the marks to 4 and 6.
    blockStart[voice] = ziel;
    blockEnd[voice] = ziel + static_cast<long>(block.size()) - 1;
    current = ziel;
    zeigeAktuellen();
    return true;
}

bool TEXTEDITOR::BlockAnhaengen() {
    if (!KannBlockAnhaengen()) return false;
    std::vector<NOTE> block = LeseNotenBlock(ablage_);
    if (block.empty() || !noten()) return false;
    // No protected range applies here, so a block can also be appended to an empty voice.
    long ziel = Anzahl();
    if (!fuegeEin(ziel, block)) return false;
    blockStart[voice] = ziel;
    blockEnd[voice] = ziel + static_cast<long>(block.size()) - 1;
    current = ziel;
    zeigeAktuellen();
    return true;
}

void TEXTEDITOR::WechsleStimme(int neueStimme) {
    if (!document || !document->HoleStimme(movement, neueStimme)) return;
    // The time has to be taken before voice changes, because Noten() reads the voice that is set.
    // ZeigeStimme then pulls an index at the count back to the last entry.
    long long t = Einsatzzeit(Noten(), static_cast<std::size_t>(current < 0 ? 0 : current));
    voice = neueStimme;
    const std::vector<NOTE>& neu = Noten();
    current = static_cast<long>(SucheEinsatz(neu, neu.size(), t));
    ZeigeStimme();
}

TippZiel TEXTEDITOR::Tippe(TippFeld feld, char zeichen) {
    // std::isalpha and std::isdigit are undefined for negative values, which a plain char can have
    // for umlauts.
    unsigned char c = static_cast<unsigned char>(zeichen);
    auto leereDauer = [&](TippZiel& z) {
        // Only the first digit or dot after an entry was shown clears the old duration: typing 1
        // and then 6 clears once, so both digits stay.
        if (typed) return;
        form.durationText.clear();
        form.dotsText.clear();
        typed = true;
        z.leeren = true;
    };
    TippZiel z;
    if (c == '.') {
        leereDauer(z);
        z.annehmen = true;
        z.feld = TippFeld::Punkte;
    } else if (std::isalpha(c) || c == '#') {
        z.annehmen = true;
        z.feld = TippFeld::Note;
    } else if (std::isdigit(c)) {
        z.annehmen = true;
        // Once a note name is present, a digit typed in the note field belongs to the note;
        // otherwise it is routed to the duration.
        if (feld == TippFeld::Note && !form.noteNameText.empty()) {
            z.feld = TippFeld::Note;
        } else {
            leereDauer(z);
            z.feld = TippFeld::Dauer;
        }
    }
    return z;
}

void TEXTEDITOR::SonderTaste(TippFeld feld) {
    // A key such as an arrow in the duration or dots field counts as editing, so the next digit
    // does not clear the existing text.
    if (feld != TippFeld::Note) typed = true;
}

} // namespace klav
