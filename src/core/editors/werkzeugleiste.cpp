/*
 * Turns clicks, key commands and typed input into the fields of the shared WERKZEUG and derives
 * from them what the tool bar shows. A "<" button opens a palette, Waehle stores the chosen value,
 * and closing the palette latches the matching flag or adjusts the panel. Key commands write the
 * same fields directly, without a palette. Changes of kind, insert mode or length end in
 * zeigerRegel, which sets pointerId and tells the owner. The row table ties a "<" button to its
 * dialog, field and picture button, and the pictures, names and tooltips are looked up by those
 * ids.
 */
#include "editors/werkzeugleiste.h"

#include "common/oberflaeche.h"
#include "common/texte.h"
#include "common/textids.h"
#include "editors/notation.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace klav {

namespace {
constexpr int ZeigerPfeil = 3100, ZeigerNote = 3101;
constexpr int16_t Mf = 7, Fff = 10, Mp = 3, Ppp = 0, Crescendo = 6, Decrescendo = 4;
constexpr int16_t Triole = 0;
constexpr int MaxZaehler = 250, ZaehlerVorgabe = 4;

// The controls each kind shows.
struct Panel {
    int von, bis;
};
// Indexed by toolKind 0..6, both ends inclusive. Ids 11329..11349 belong to no panel and so stay
// hidden.
constexpr Panel Panels[] = {{11303, 11314}, {11315, 11316}, {11317, 11319}, {11320, 11323},
                            {11324, 11325}, {11326, 11328}, {11350, 11357}};

// Maps 11303 to 0 and 11357 to 54. A smaller id would wrap to a huge index, so callers test
// imPanel first.
std::size_t platz(int id) {
    return static_cast<std::size_t>(id - wcmd::ErstesPanelElement);
}
bool imPanel(int id) {
    return id >= wcmd::ErstesPanelElement && id <= wcmd::LetztesPanelElement;
}
} // namespace

const std::vector<PalettenZeile>& PalettenZeilen() {
    // Built once on the first call and kept until the program ends, so pointers to its rows stay
    // valid. The value count is the exclusive upper limit that Waehle enforces.
    static const std::vector<PalettenZeile> z = {
        {11301, 11330, 7, &WERKZEUG::toolKind, wcmd::Art},
        {11303, 11331, 14, &WERKZEUG::durationIndex, wcmd::Laenge},
        {11305, 11332, 5, &WERKZEUG::accidentalIndex, wcmd::Vorzeichen},
        {11307, 11333, 4, &WERKZEUG::dotsIndex, wcmd::Punkte},
        {11309, 11334, 3, &WERKZEUG::slurValue, wcmd::Bogen},
        {11311, 11335, 11, &WERKZEUG::dynamicValue, wcmd::Dynamik},
        {11313, 11336, 36, &WERKZEUG::ornamentValue, wcmd::Verzierung},
        {11315, 11337, 7, &WERKZEUG::clefValue, wcmd::Schluessel},
        {11317, 11338, 15, &WERKZEUG::keyValue, wcmd::Tonart},
        {11319, 11339, 8, &WERKZEUG::modeValue, 0},
        {11324, 11340, 10, &WERKZEUG::barValue, wcmd::Taktstrich},
        {11326, 11341, 7, &WERKZEUG::tempoUnitIndex, wcmd::TempoEinheit},
        {11350, 11342, 3, &WERKZEUG::lyricAnchorValue, wcmd::Anker},
        {11352, 11343, 3, &WERKZEUG::lyricPlaceValue, wcmd::Platz},
        {11354, 11344, 3, &WERKZEUG::lyricAlignValue, wcmd::Ausrichtung},
    };
    return z;
}

// A null result also tells Klick that the id is not a "<" button, and it covers offen_ == 0, the
// state with no palette open.
const PalettenZeile* PalettenZeileVon(int knopf) {
    for (const PalettenZeile& z : PalettenZeilen())
        if (z.knopf == knopf) return &z;
    return nullptr;
}

int BildFuer(int knopf, int wert) {
    static constexpr int Arten[] = {11000, 11001, 11003, 11004, 11005, 11006, 11007};
    static constexpr int PunktBilder[] = {11041, 11042, 11043, 11040};
    static constexpr int BogenBilder[] = {11050, 11040, 11051};
    const int v = wert;
    switch (knopf) {
    case wcmd::Art:
        return v >= 0 && v < 7 ? Arten[v] : 0;
    case wcmd::Laenge:
    case wcmd::TempoEinheit:
        // Id 11011 is skipped: value 0 gives 11010, value 1 gives 11012.
        return v == 0 ? 11010 : 11011 + v;
    case wcmd::Vorzeichen:
        return 11030 + v;
    case wcmd::Punkte:
        return v >= 0 && v < 4 ? PunktBilder[v] : 0;
    case wcmd::Bogen:
        return v >= 0 && v < 3 ? BogenBilder[v] : 0;
    case wcmd::Dynamik:
        // Value 5 sits in the middle of the dynamics but shows 11040, the picture also used for
        // dots 3, slur 1 and ornament 0. The others stay consecutive around it: 4 gives 11064 and
        // 6 gives 11065.
        return v < 5 ? 11060 + v : v == 5 ? 11040 : 11059 + v;
    case wcmd::Verzierung:
        return v == 0 ? 11040 : 11079 + v;
    case wcmd::Schluessel:
        return 11150 + v;
    case wcmd::Tonart:
        // Id 11165 is left out, so value 4 gives 11164 and value 5 gives 11166.
        return v < 5 ? 11160 + v : 11161 + v;
    case wcmd::AllaBreve:
        return 11180;
    case wcmd::TaktC:
        return 11181;
    case wcmd::Taktstrich:
        return 11190 + v;
    case wcmd::Anker:
        return 11210 + v;
    case wcmd::Platz:
        return 11220 + v;
    case wcmd::Ausrichtung:
        return 11230 + v;
    default:
        return 0;
    }
}

namespace {

// Entry i of a text of names separated by "|"; "" beyond.
std::string listenEintrag(int id, int i) {
    if (i < 0) return "";
    const std::string liste = Text(id);
    std::size_t anfang = 0;
    // Each round moves anfang past one more separator. For "a|b|c" and i = 2 it goes 0, 2, 4 and
    // yields "c"; i = 3 finds no further separator and yields "".
    for (int k = 0; k < i; ++k) {
        anfang = liste.find('|', anfang);
        if (anfang == std::string::npos) return "";
        ++anfang;
    }
    // For the last entry find returns npos, and the oversized length is cut by substr to the rest
    // of the text.
    return liste.substr(anfang, liste.find('|', anfang) - anfang);
}

// The key of a button that latches or releases it.
const char* knopfTaste(int knopf) {
    switch (knopf) {
    case wcmd::Art:
        return "F12";
    case wcmd::Laenge:
        return "n, r";
    case wcmd::Vorzeichen:
        return "v";
    case wcmd::Dynamik:
        return "d";
    case wcmd::Verzierung:
        return "o";
    default:
        return "";
    }
}

std::string mitTaste(const std::string& name, const std::string& taste) {
    if (taste.empty()) return name;
    char puffer[256];
    // The text serves as the format and must take two strings, the name first and the key second.
    // A result longer than 255 characters is cut, still terminated.
    std::snprintf(puffer, sizeof puffer, Text(txt::WerkzeugMitTaste), name.c_str(), taste.c_str());
    return puffer;
}

} // namespace

std::string WertName(int knopf, int wert) {
    const unsigned v = static_cast<unsigned>(wert);
    switch (knopf) {
    case wcmd::Art:
        return EintragTypName(wert);
    case wcmd::Laenge:
        return listenEintrag(txt::WerkzeugNotenwerte, wert);
    case wcmd::TempoEinheit:
        // The tempo unit shares the list of note values. The limit of 7 keeps out the rests, which
        // begin at index 7.
        return wert < 7 ? listenEintrag(txt::WerkzeugNotenwerte, wert) : "";
    case wcmd::Vorzeichen:
        return listenEintrag(txt::WerkzeugVorzeichen, wert);
    case wcmd::Punkte:
        return listenEintrag(txt::WerkzeugPunkte, wert);
    case wcmd::Bogen:
        return listenEintrag(txt::WerkzeugBoegen, wert);
    case wcmd::Dynamik:
        return listenEintrag(txt::WerkzeugDynamik, wert);
    case wcmd::Verzierung:
        return wert == 0 ? Text(txt::WerkzeugKeineVerzierung) : VerzierungName(v);
    case wcmd::Schluessel:
        return SchluesselName(v);
    case wcmd::Tonart:
        return listenEintrag(txt::WerkzeugTonarten, wert);
    case wcmd::TonartModus:
        return ModusName(v);
    case wcmd::AllaBreve:
        return Text(txt::AllaBreve);
    case wcmd::TaktC:
        return Text(txt::WerkzeugTaktC);
    case wcmd::Taktstrich:
        return TaktstrichName(v);
    case wcmd::Anker:
        return LiedAnkerName(v);
    case wcmd::Platz:
        return LiedPlatzName(v);
    case wcmd::Ausrichtung:
        return LiedAusrichtungName(v);
    default:
        return "";
    }
}

std::string WertTaste(int knopf, int wert) {
    static const char* const Arten[] = {"F4", "F5", "F6", "F7", "F8", "F9", "F11"};
    static const char* const Laengen[] = {"1", "2", "4", "8", "6"};
    static const char* const Vorzeichen[] = {"", "b", "=", "#", ""};
    static const char* const Punkte[] = {"3", ".", ":"};
    switch (knopf) {
    case wcmd::Art:
        return wert >= 0 && wert < 7 ? Arten[wert] : "";
    case wcmd::Laenge:
        if (wert >= 0 && wert < 5) return Laengen[wert];
        // Rests repeat the digits of the notes behind "r": value 9 gives "r, 4", just as value 2
        // gives "4". Values 5, 6, 12 and 13 have no key of their own.
        if (wert >= 7 && wert < 12) return std::string("r, ") + Laengen[wert - 7];
        return "";
    case wcmd::Vorzeichen:
        return wert >= 0 && wert < 5 ? Vorzeichen[wert] : "";
    case wcmd::Punkte:
        return wert >= 0 && wert < 3 ? Punkte[wert] : "";
    case wcmd::Bogen:
        return wert == 0 ? "(" : wert == 2 ? ")" : "";
    case wcmd::Dynamik:
        if (wert >= 0 && wert <= 3) return "p";
        if (wert == 4) return ">";
        if (wert == 6) return "<";
        return wert >= 7 && wert <= 10 ? "f" : "";
    default:
        return "";
    }
}

std::string WertTipp(int knopf, int wert) {
    return mitTaste(WertName(knopf, wert), WertTaste(knopf, wert));
}

// Drives the same path as the mouse, so the latch and pointer rules of the palette apply here too.
// The range is tested first because Waehle ignores a bad value and would leave the palette open.
void Werkzeugleiste::SetzeLaenge(int16_t index) {
    if (index < 0 || index > 13) return;
    // Closes a palette that is already open. If it were the length palette, the next click would
    // otherwise close it and Waehle would find nothing open.
    if (offen_) Klick(offen_);
    Klick(wcmd::Laenge - 1);
    Waehle(index);
}

std::string Werkzeugleiste::Tipp(int knopf) const {
    if (PalettenZeileVon(knopf)) return Text(txt::WerkzeugAuswahl);
    int wert = 0;
    // The test against 0 matters because the row of 11319 has no picture button and stores 0
    // there.
    for (const PalettenZeile& z : PalettenZeilen())
        if (z.bildKnopf == knopf && knopf != 0) wert = w_.*z.feld;
    const std::string taste = WertTaste(knopf, wert);
    // The value's own key comes first, then the key of the button: accidental 3 shows "#", while
    // accidental 0 has none and shows "v".
    return mitTaste(WertName(knopf, wert), taste.empty() ? knopfTaste(knopf) : taste);
}

Werkzeugleiste::Werkzeugleiste(WERKZEUG& w, Oberflaeche* ui, std::vector<std::string> woerter,
                               std::function<void()> beiZeiger)
    : w_(w), ui_(ui), woerter_(std::move(woerter)), beiZeiger_(std::move(beiZeiger)),
      sichtbar_(platz(wcmd::LetztesPanelElement) + 1, false),
      aktiv_(platz(wcmd::LetztesPanelElement) + 1, false) {
    // Needs sichtbar_ and aktiv_ at full size, which the initializer list has provided by now.
    zeigePanel(0);
    w_.insertMode = 1;
    w_.toolKind = 0;
    w_.noteValueOn = 1;
    w_.durationIndex = 2;
    w_.accidentalOn = 0;
    w_.accidentalIndex = 2;
    w_.dotsOn = 0;
    w_.dotsIndex = 1;
    w_.slurOn = 0;
    w_.slurValue = 0;
    w_.dynamicOn = 0;
    w_.dynamicValue = Crescendo;
    w_.ornamentOn = 0;
    w_.ornamentValue = 1;
    w_.clefValue = 0;
    w_.keyValue = 7;
    w_.modeValue = 0;
    w_.allaBreveOn = 0;
    w_.commonTimeOn = 0;
    w_.meterNumValue = 4;
    // Must agree with the starting nennerPlatz_ of 3, since NennerListe[3] is 4.
    w_.meterDenValue = 4;
    w_.barValue = 0;
    w_.tempoUnitIndex = 2;
    w_.tempoValue = 120;
    w_.lyricAnchorValue = 0;
    w_.lyricPlaceValue = 0;
    w_.lyricAlignValue = 2;
    w_.wordCountValue = 1;
    w_.firstWordValue = 0;
    w_.pointerId = static_cast<int16_t>(ZeigerNote + w_.durationIndex);
    // The owner is called while the constructor is still running, so the callback must not use the
    // new object yet. The start values give pointer 3101 + 2 = 3103.
    if (beiZeiger_) beiZeiger_();
}

void Werkzeugleiste::setzeSichtbar(int id, bool an) {
    if (imPanel(id)) sichtbar_[platz(id)] = an;
}

void Werkzeugleiste::setzeAktiv(int id, bool an) {
    if (imPanel(id)) aktiv_[platz(id)] = an;
}

bool Werkzeugleiste::Sichtbar(int id) const {
    if (id == wcmd::ArtWahl || id == wcmd::Art) return true;
    return imPanel(id) && sichtbar_[platz(id)];
}

bool Werkzeugleiste::Aktiv(int id) const {
    if (id == wcmd::ArtWahl || id == wcmd::Art) return true;
    return imPanel(id) && aktiv_[platz(id)];
}

// Clears the whole range before showing one kind, so visibility and enabling set for an earlier
// panel do not survive. An art outside 0..6 leaves everything hidden.
void Werkzeugleiste::zeigePanel(int art) {
    for (int id = wcmd::ErstesPanelElement; id <= wcmd::LetztesPanelElement; ++id) {
        setzeSichtbar(id, false);
        setzeAktiv(id, false);
    }
    if (art < 0 || art >= 7) return;
    for (int id = Panels[art].von; id <= Panels[art].bis; ++id) {
        setzeSichtbar(id, true);
        setzeAktiv(id, true);
    }
}

// Null marks a button that has a value but no latch, such as clef or key signature. Klick and
// Unten rely on this.
int32_t* Werkzeugleiste::flag(int knopf) {
    switch (knopf) {
    case wcmd::Art:
        return &w_.insertMode;
    case wcmd::Laenge:
        return &w_.noteValueOn;
    case wcmd::Vorzeichen:
        return &w_.accidentalOn;
    case wcmd::Punkte:
        return &w_.dotsOn;
    case wcmd::Bogen:
        return &w_.slurOn;
    case wcmd::Dynamik:
        return &w_.dynamicOn;
    case wcmd::Verzierung:
        return &w_.ornamentOn;
    case wcmd::AllaBreve:
        return &w_.allaBreveOn;
    case wcmd::TaktC:
        return &w_.commonTimeOn;
    default:
        return nullptr;
    }
}

bool Werkzeugleiste::Unten(int knopf) const {
    // The cast only lets the const method share the lookup; the flag is read, not written.
    int32_t* f = const_cast<Werkzeugleiste*>(this)->flag(knopf);
    return f && *f != 0;
}

int Werkzeugleiste::Bild(int knopf) const {
    // These two have no palette row, so the search below would not find them.
    if (knopf == wcmd::AllaBreve || knopf == wcmd::TaktC) return BildFuer(knopf, 0);
    for (const PalettenZeile& z : PalettenZeilen())
        if (z.bildKnopf == knopf && knopf != 0) return BildFuer(knopf, w_.*z.feld);
    return 0;
}

// The note pointer needs kind 0 and a latched length: length 9 gives 3110, anything else 3100. The
// callback runs on every call, even when the id stays the same.
void Werkzeugleiste::zeigerRegel() {
    w_.pointerId = static_cast<int16_t>(
        w_.toolKind == 0 && w_.noteValueOn ? ZeigerNote + w_.durationIndex : ZeigerPfeil);
    if (beiZeiger_) beiZeiger_();
}

void Werkzeugleiste::artGeklickt() {
    if (w_.toolKind == 0 && w_.insertMode) w_.noteValueOn = 1;
    zeigerRegel();
}

void Werkzeugleiste::laengeGeklickt() {
    // While notes are being inserted the length cannot be released: Klick has just toggled the
    // flag to 0, and this sets it back to 1.
    if (w_.toolKind == 0 && w_.insertMode) w_.noteValueOn = 1;
    zeigerRegel();
}

void Werkzeugleiste::Klick(int knopf) {
    if (PalettenZeileVon(knopf)) {
        const int warOffen = offen_;
        if (warOffen) zeileNachPalette(knopf);
        // A second click on the same "<" button only closes its palette. A different button goes
        // on to open its own.
        if (warOffen == knopf) return;
        offen_ = knopf;
        gewaehlt_ = false;
        return;
    }
    int32_t* f = flag(knopf);
    if (!f) return; // display buttons only show their value
    *f = !*f;
    if (knopf == wcmd::Art) return artGeklickt();
    if (knopf == wcmd::Laenge) return laengeGeklickt();
    // The two signs exclude each other, but both may be off.
    if (knopf == wcmd::AllaBreve && *f) w_.commonTimeOn = 0;
    if (knopf == wcmd::TaktC && *f) w_.allaBreveOn = 0;
}

int Werkzeugleiste::offenerDialog() const {
    const PalettenZeile* z = PalettenZeileVon(offen_);
    return z ? z->dialog : 0;
}

int Werkzeugleiste::PalettenWert() const {
    const PalettenZeile* z = PalettenZeileVon(offen_);
    return z ? w_.*z->feld : -1;
}

void Werkzeugleiste::Waehle(int wert) {
    const PalettenZeile* z = PalettenZeileVon(offen_);
    if (!z || wert < 0 || wert >= z->werte) return;
    w_.*z->feld = static_cast<int16_t>(wert);
    // Must be set before the click below, which closes the palette and lets zeileNachPalette see
    // that a value was chosen rather than the palette just dismissed.
    gewaehlt_ = true;
    Klick(offen_);
}

void Werkzeugleiste::zeileNachPalette(int knopf) {
    switch (knopf) {
    case 11301:
        zeigePanel(w_.toolKind);
        if (gewaehlt_) w_.insertMode = 1;
        artGeklickt();
        break;
    case 11303:
        // During note insertion, closing the palette latches the length even without a choice.
        if ((w_.toolKind == 0 && w_.insertMode) || gewaehlt_) w_.noteValueOn = 1;
        zeigerRegel();
        break;
    case 11305:
    case 11307:
    case 11309:
    case 11311:
    case 11313:
        // The picture button's id is one above its "<" button, and for these five rows flag
        // returns a field, not null.
        if (gewaehlt_) *flag(knopf + 1) = 1;
        break;
    case 11350:
        for (int id = 11352; id <= 11357; ++id)
            setzeAktiv(id, w_.lyricAnchorValue != 2);
        break;
    case 11352:
        // The alignment row, 11354 and 11355, is shown only for place 0.
        setzeSichtbar(11354, w_.lyricPlaceValue == 0);
        setzeSichtbar(11355, w_.lyricPlaceValue == 0);
        break;
    default:
        break;
    }
    gewaehlt_ = false;
    offen_ = 0;
}

// A repeated key toggles, a new value always latches. With accidental 3 latched, "#" releases it
// and "#" again restores it, while "b" switches to 1 and keeps it on.
void Werkzeugleiste::wertTaste(int16_t& wert, int32_t& an, int16_t neu) {
    if (wert == neu) {
        an = !an;
    } else {
        wert = neu;
        an = 1;
    }
}

void Werkzeugleiste::Befehl(int id) {
    static constexpr int16_t Laengen[] = {0, 1, 2, 3, 4};
    const bool pause = w_.durationIndex >= 7;
    switch (id) {
    case 11501:
        w_.insertMode = !w_.insertMode;
        return artGeklickt();
    case 11509:
    case 11510: {
        const bool zurPause = id == 11510;
        if (pause != zurPause) {
            // Rests lie 7 above the notes of equal length, so 2 becomes 9 and back. Asking for the
            // group already active toggles the latch instead, subject to laengeGeklickt.
            w_.durationIndex = static_cast<int16_t>(w_.durationIndex + (zurPause ? 7 : -7));
            w_.noteValueOn = 1;
        } else {
            w_.noteValueOn = !w_.noteValueOn;
        }
        return laengeGeklickt();
    }
    case 11516:
        w_.accidentalOn = !w_.accidentalOn;
        return;
    case 11517:
    case 11518:
    case 11519:
        // The ids run against the index: 11517 gives 3, 11518 gives 2 and 11519 gives 1.
        return wertTaste(w_.accidentalIndex, w_.accidentalOn, static_cast<int16_t>(11520 - id));
    case 11520:
    case 11521:
    case 11522:
        return wertTaste(w_.dotsIndex, w_.dotsOn, static_cast<int16_t>(id - 11520));
    case 11523:
        return wertTaste(w_.slurValue, w_.slurOn, 0);
    case 11525:
        return wertTaste(w_.slurValue, w_.slurOn, 2);
    case 11526:
        w_.dynamicOn = !w_.dynamicOn;
        return;
    case 11527: {
        const int16_t d = w_.dynamicValue;
        // Repeated presses step 7, 8, 9, 10 and return to 7; any other value starts at 7. Unlike
        // wertTaste, this never releases the button.
        w_.dynamicValue = d >= Mf && d < Fff ? static_cast<int16_t>(d + 1) : Mf;
        w_.dynamicOn = 1;
        return;
    }
    case 11528:
        return wertTaste(w_.dynamicValue, w_.dynamicOn, Crescendo);
    case 11529:
        return wertTaste(w_.dynamicValue, w_.dynamicOn, Decrescendo);
    case 11530: {
        const int16_t d = w_.dynamicValue;
        // The counterpart runs downwards: 3, 2, 1, 0 and back to 3, which is also where any other
        // value starts.
        w_.dynamicValue = d > Ppp && d <= Mp ? static_cast<int16_t>(d - 1) : Mp;
        w_.dynamicOn = 1;
        return;
    }
    case 11531:
        w_.ornamentOn = !w_.ornamentOn;
        return;
    case wcmd::NachPlatzieren:
        w_.accidentalOn = 0;
        // A triplet stays latched after placing, as do crescendo and decrescendo below, while
        // other dots and dynamics are released.
        if (w_.dotsIndex != Triole) w_.dotsOn = 0;
        w_.slurOn = 0;
        if (w_.dynamicValue != Crescendo && w_.dynamicValue != Decrescendo) w_.dynamicOn = 0;
        return;
    default:
        break;
    }
    if (id >= 11502 && id <= 11508) {
        w_.toolKind = static_cast<int16_t>(id - 11502);
        zeigePanel(w_.toolKind);
        w_.insertMode = 1;
        artGeklickt();
    } else if (id >= 11511 && id <= 11515) {
        // The digit keys keep the current group: 11513 gives 2 among the notes and 9 among the
        // rests.
        w_.durationIndex = static_cast<int16_t>(Laengen[id - 11511] + (pause ? 7 : 0));
        w_.noteValueOn = 1;
        laengeGeklickt();
    }
}

void Werkzeugleiste::SetzeZaehler(const std::string& text) {
    char* ende = nullptr;
    long n = std::strtol(text.c_str(), &ende, 10);
    // Text without a leading number ends up at the default of 4. "3/4" gives 3, since strtol stops
    // at the slash.
    if (ende == text.c_str()) n = 0;
    if (n > MaxZaehler) {
        Melde(ui_, txt::FalscherTaktzaehler, Symbol::Fehler, Knoepfe::Abbruch);
        n = ZaehlerVorgabe;
    }
    // Zero and negative input falls back to 4 without a message; only values above 250 are
    // reported.
    if (n <= 0) n = ZaehlerVorgabe;
    w_.meterNumValue = static_cast<int16_t>(n);
    w_.meterDenValue = static_cast<int16_t>(NennerListe[nennerPlatz_]);
    // A meter entered as numbers replaces the alla breve and C signs.
    w_.allaBreveOn = w_.commonTimeOn = 0;
}

void Werkzeugleiste::SetzeNenner(int listenPlatz) {
    constexpr int n = static_cast<int>(std::size(NennerListe));
    // An out-of-range place is moved to the nearest end: 20 becomes 13, which is denominator 128.
    nennerPlatz_ = std::clamp(listenPlatz, 0, n - 1);
    w_.meterDenValue = static_cast<int16_t>(NennerListe[nennerPlatz_]);
    w_.allaBreveOn = w_.commonTimeOn = 0;
}

void Werkzeugleiste::SetzeTempo(int wert) {
    // Clamping comes before the cast, which would otherwise wrap: 70000 becomes 65535 and 0
    // becomes 1.
    w_.tempoValue = static_cast<uint16_t>(std::clamp(wert, 1, 65535));
}

void Werkzeugleiste::SetzeErstesWort(int platz) {
    // Choosing the first word also resets the last one, so a range is entered with the first word
    // before the last.
    erstesWort_ = letztesWort_ = platz;
    w_.firstWordValue = static_cast<uint16_t>(platz);
    w_.wordCountValue = 1;
}

void Werkzeugleiste::SetzeLetztesWort(int platz) {
    letztesWort_ = platz;
    // A last word before the first pulls the first back to it: first 5 and last 3 leave word 3
    // alone with count 1.
    if (platz < w_.firstWordValue) {
        w_.firstWordValue = static_cast<uint16_t>(platz);
        erstesWort_ = platz;
        w_.wordCountValue = 1;
    } else {
        // Both ends count, so first 5 and last 8 give 4 words.
        w_.wordCountValue = static_cast<int16_t>(platz - w_.firstWordValue + 1);
    }
}

} // namespace klav
