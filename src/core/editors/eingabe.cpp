/*
 * Translates between score entries (NOTE) and the text form of the note editor, and computes when
 * entries sound. LeseEingabe checks the form and fills a copy of the entry, with leseNote,
 * leseTakt and leseTempo handling the types that can be refused; ZeigeEintrag goes the other way,
 * and EintragZeile renders an entry as a list line. An entry's position is stored as an offset
 * from the one before it, so Einsatzzeit and SucheEinsatz add up offsets from the start of the
 * voice. NaechsterAbstand proposes the offset for the entry to be appended.
 */
#include "editors/eingabe.h"

#include "common/oberflaeche.h"
#include "common/pfad.h"
#include "common/texte.h"
#include "common/textids.h"
#include "editors/notation.h"
#include "workspace/notenname.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace klav {

namespace {

// Has to include what NaechsterAbstand proposes: after a double-dotted 1/64 that is 7/256, which
// LeseEingabe would refuse without the 256 here.
const long offsetNenner[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96, 128, 192, 256, 384};
// The multiples of 3 are the triplet values, which leseNote accepts only without dots.
const long notenLaengen[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96};
const long tempoLaengen[] = {1, 2, 4, 8, 16, 32, 64};

template <std::size_t N> bool enthalten(const long (&liste)[N], long wert) {
    return std::find(std::begin(liste), std::end(liste), wert) != std::end(liste);
}

// Works on a copy because Loesche_Leerzeichen changes its argument and the form is const.
std::string ohneLeerzeichen(const std::string& text) {
    std::string t = text;
    Loesche_Leerzeichen(t);
    return t;
}

// A decimal with an optional sign up to the first other character; leading white
// space is skipped, no digits read as 0. Far too large values stay far too large.
long Zahl(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negativ = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativ = text[i++] == '-';
    long wert = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        if (wert < 1000000000L) wert = wert * 10 + (text[i] - '0');
    return negativ ? -wert : wert;
}

// Returns false so that a check can show its message and fail in a single return statement.
bool fehler(Oberflaeche* ui, int id) {
    Melde(ui, id, Symbol::Fehler, Knoepfe::Abbruch);
    return false;
}

// The long parameters widen the unsigned fields of a NOTE to what the %li conversions expect; f
// must hold exactly two of them.
std::string format(const char* f, long a, long b) {
    char puffer[64];
    std::snprintf(puffer, sizeof puffer, f, a, b);
    return puffer;
}

std::string notenName(const NOTE& n) {
    return NotenName(static_cast<uint8_t>(n.kind()), static_cast<int8_t>(n.accidental()),
                     static_cast<uint8_t>(n.octave()));
}

std::string notenZeile(const NOTE& n) {
    char puffer[64];
    // Both dot places are filled, with blanks if need be, so that whatever follows starts in the
    // same column.
    std::snprintf(puffer, sizeof puffer, "%-4s 1/%2u%c%c", notenName(n).c_str(), n.duration(),
                  n.dots() >= 1 ? '.' : ' ', n.dots() >= 2 ? '.' : ' ');
    std::string z = puffer;
    if (n.slur() != KeinBogen) z += std::string(Text(txt::Bindung)) + BogenText(n.slur());
    z += " " + DynamikText(n.dynamic());
    if (n.ornament() != 0) z += " " + VerzierungName(n.ornament());
    if (n.markV()) z += Text(txt::MarkeV);
    return z;
}

// An octave shift upwards is written before the clef name and one downwards after it: +1 gives "8
// " in front, -2 gives "16 " behind.
std::string schluesselZeile(const NOTE& n) {
    std::string z = std::string(Text(txt::EintragSchluessel)) + ": ";
    if (n.clefOctave() == 2) z += "16 ";
    if (n.clefOctave() == 1) z += "8 ";
    z += SchluesselName(n.clefType()) + " ";
    if (n.clefOctave() == -1) z += "8 ";
    if (n.clefOctave() == -2) z += "16 ";
    return z;
}

std::string taktZeile(const NOTE& n) {
    std::string z = std::string(Text(txt::EintragTakt)) + ": ";
    // A mark in either field is enough here, although leseTakt writes it into both.
    if (n.meterNum() == TaktAllaBreve || n.meterDen() == TaktAllaBreve)
        return z + Text(txt::AllaBreve);
    if (n.meterNum() == TaktC || n.meterDen() == TaktC) return z + Text(txt::TaktC);
    return z + format("%3li/%-3li ", n.meterNum(), n.meterDen());
}

// Shows the first and last word of the range the entry covers. The range may point past the word
// list, for instance after the list got shorter, so both ends are checked before use.
std::string liedZeile(const NOTE& n, const std::vector<std::string>& words) {
    long anzahl = static_cast<long>(words.size());
    long erstes = n.firstWord();
    long letztes = erstes + static_cast<long>(n.wordCount()) - 1;
    // With 4 words, an entry starting at word 3 with a count of 2 ends at word 4, which does not
    // exist: letztes becomes 0 and only word 3 is shown. A start past the end falls back to word
    // 0. A count of 0 at word 0 gives -1, which is caught as well.
    if (erstes >= anzahl) erstes = letztes = 0;
    if (letztes >= anzahl || letztes < 0) letztes = 0;
    // The bounds test still matters after the corrections above: with an empty list erstes is 0
    // and no word exists.
    auto wort = [&](long i) { return i < anzahl ? words[i] : std::string(" "); };
    std::string z = "Text: " + LiedAnkerName(n.lyricAnchor()) + ", ";
    if (n.lyricPlace() == 0) z += LiedAusrichtungName(n.lyricAlign()) + ", ";
    z += LiedPlatzName(n.lyricPlace()) + ", " + wort(erstes);
    if (letztes > erstes) z += " ... " + wort(letztes);
    return z;
}

// Performs all checks before the first setter. Empty slur, dynamic and ornament texts are not
// refused, whereas the name and the length are required.
bool leseNote(const EINGABE& form, NOTE& e, Oberflaeche* ui) {
    std::string name = ohneLeerzeichen(form.noteNameText);
    uint8_t schritt = 0, oktave = 0;
    int8_t vorzeichen = 0;
    if (!NotenNote(schritt, vorzeichen, oktave, name)) return fehler(ui, txt::FalscheNote);
    std::string laengeText = ohneLeerzeichen(form.durationText);
    long laenge = Zahl(laengeText);
    if (laengeText.empty() || !enthalten(notenLaengen, laenge))
        return fehler(ui, txt::FalscheLaenge);
    std::string punkte = ohneLeerzeichen(form.dotsText);
    unsigned dots = !punkte.empty() && punkte[0] == '.' ? 1 : 0;
    // Lengths such as 3, 6 or 12 are triplets. Testing for one dot also refuses two, since the
    // second is only looked at afterwards.
    if (dots == 1 && laenge % 3 == 0) return fehler(ui, txt::PunktierteTriole);
    if (dots == 1 && punkte.size() > 1 && punkte[1] == '.') dots = 2;
    std::string verzierung = ohneLeerzeichen(form.ornamentText);
    // Brings any number into 0..255, because % keeps the sign of a negative one: -1 becomes 255
    // and 300 becomes 44.
    long orn = verzierung.empty() ? 0 : ((Zahl(verzierung) % 256) + 256) % 256;

    e.setKind(schritt);
    e.setDuration(static_cast<unsigned>(laenge));
    e.setAccidental(vorzeichen);
    e.setOctave(oktave);
    e.setDots(dots);
    e.setSlur(BogenWert(ohneLeerzeichen(form.slurText)));
    e.setDynamic(DynamikWert(ohneLeerzeichen(form.dynamicText)));
    e.setOrnament(static_cast<unsigned>(orn));
    // The entry passed in may carry the mark from before; a note read from the form starts without
    // it.
    e.setMarkV(0);
    return true;
}

bool leseTakt(const EINGABE& form, NOTE& e, Oberflaeche* ui) {
    const std::string& zaehler = form.meterNumText;
    unsigned num, den;
    if (zaehler == "A" || zaehler == "a") {
        // The mark goes into both fields, and the denominator text is not looked at.
        num = den = TaktAllaBreve;
    } else if (zaehler == "C" || zaehler == "c") {
        num = den = TaktC;
    } else {
        long z = Zahl(zaehler);
        if (z < 1 || z > 250) return fehler(ui, txt::FalscherTaktzaehler);
        num = static_cast<unsigned>(z);
        std::string nenner = ohneLeerzeichen(form.meterDenText);
        // A mark in the denominator replaces the numerator too, but only after the numerator has
        // passed its own check: "4" with "C" is stored as C over C.
        if (nenner == "A") {
            num = den = TaktAllaBreve;
        } else if (nenner == "C") {
            num = den = TaktC;
        } else {
            // The beat unit is divided by later; values beyond the field are special marks.
            long n = Zahl(nenner);
            if (n < 1 || n > 253) return fehler(ui, txt::FalscherTaktnenner);
            den = static_cast<unsigned>(n);
        }
    }
    e.setKind(ArtTakt);
    e.setMeterNum(num);
    e.setMeterDen(den);
    return true;
}

bool leseTempo(const EINGABE& form, NOTE& e, Oberflaeche* ui) {
    std::string einheitText = ohneLeerzeichen(form.tempoUnitText);
    long einheit = Zahl(einheitText);
    if (einheitText.empty() || !enthalten(tempoLaengen, einheit))
        return fehler(ui, txt::FalscheTempoLaenge);
    e.setKind(ArtTempo);
    e.setTempoUnit(static_cast<unsigned>(einheit));
    // The tempo is pulled into its range instead of being refused, so 0 becomes 1.
    e.setTempoBpm(std::clamp(form.tempoBpm, 1u, 65535u));
    return true;
}

} // namespace

// Compares every field, also those the chosen entry type does not use, and texts as typed: "4" and
// " 4" differ although LeseEingabe reads them alike. A field added to EINGABE has to be added
// here.
bool EINGABE::operator==(const EINGABE& o) const {
    return offsetNumText == o.offsetNumText && offsetDenText == o.offsetDenText &&
           entryType == o.entryType && noteNameText == o.noteNameText &&
           durationText == o.durationText && dotsText == o.dotsText && slurText == o.slurText &&
           dynamicText == o.dynamicText && ornamentText == o.ornamentText &&
           clefType == o.clefType && clefOctave == o.clefOctave && keyChoice == o.keyChoice &&
           keyMode == o.keyMode && meterNumText == o.meterNumText &&
           meterDenText == o.meterDenText && barType == o.barType &&
           tempoUnitText == o.tempoUnitText && tempoBpm == o.tempoBpm &&
           lyricAnchor == o.lyricAnchor && lyricPlace == o.lyricPlace && firstWord == o.firstWord &&
           lastWord == o.lastWord && lyricAlign == o.lyricAlign;
}

// ZeigeEintrag tests against this list too. leseTakt is wider and takes any denominator from 1 to
// 253.
const std::vector<std::string>& AngeboteneTaktnenner() {
    static const std::vector<std::string> nenner = {"1",  "2",  "3",  "4",  "6",  "8",   "12", "16",
                                                    "24", "32", "48", "64", "96", "128", "C",  "A"};
    return nenner;
}

std::string EintragZeile(const NOTE& e, unsigned long index,
                         const std::vector<std::string>& words) {
    char kopf[48];
    // index counts from 0, the list shown to the user from 1.
    std::snprintf(kopf, sizeof kopf, "%-4lu %3u/%-3u ", index + 1, e.offsetNum(), e.offsetDen());
    std::string z = kopf;
    switch (e.kind()) {
    case ArtSchluessel:
        return z + schluesselZeile(e);
    case ArtTonart:
        return z + Text(txt::EintragVorzeichen) + ": " + TonartText(e.keyAccidentals()) + " " +
               Text(txt::Modus) + ": " + ModusName(e.keyMode());
    case ArtTakt:
        return z + taktZeile(e);
    case ArtTaktstrich:
        return z + TaktstrichText(e.barType());
    case ArtTempo:
        return z + Text(txt::EintragTempo) + format(": 1/%li = %li", e.tempoUnit(), e.tempoBpm());
    case ArtLiedtext:
        return z + liedZeile(e, words);
    // These two kinds have no text of their own, so the line ends after number and offset; without
    // the cases they would be printed as notes.
    case 14:
    case 15:
        return z;
    default:
        return z + notenZeile(e);
    }
}

// The offset is checked first because it applies to every entry type. An empty denominator fails,
// while an empty numerator reads as 0.
bool LeseEingabe(const EINGABE& form, NOTE& eintrag, Oberflaeche* ui) {
    long num = Zahl(ohneLeerzeichen(form.offsetNumText));
    if (num < 0 || num > 255) return fehler(ui, txt::FalscherZaehler);
    std::string nennerText = ohneLeerzeichen(form.offsetDenText);
    long den = Zahl(nennerText);
    if (nennerText.empty() || !enthalten(offsetNenner, den)) return fehler(ui, txt::FalscherNenner);

    // All changes go to this copy. It keeps the bits the new kind does not set, and a failed check
    // leaves eintrag untouched.
    NOTE e = eintrag;
    switch (form.entryType) {
    case TypNote:
        if (!leseNote(form, e, ui)) return false;
        break;
    case TypSchluessel:
        e.setKind(ArtSchluessel);
        // Values picked from a list are clamped rather than reported, here and in the cases below.
        e.setClefType(static_cast<unsigned>(std::clamp(form.clefType, 0, 6)));
        e.setClefOctave(std::clamp(form.clefOctave, -2, 2));
        break;
    case TypVorzeichen:
        e.setKind(ArtTonart);
        // The choice counts from seven flats: index 0 is stored as -7, 7 as 0 and 14 as +7.
        e.setKeyAccidentals(std::clamp(form.keyChoice, 0, TonartAnzahl - 1) - 7);
        e.setKeyMode(static_cast<unsigned>(std::clamp(form.keyMode, 0, 7)));
        break;
    case TypTakt:
        if (!leseTakt(form, e, ui)) return false;
        break;
    case TypTaktstrich:
        e.setKind(ArtTaktstrich);
        e.setBarType(static_cast<unsigned>(std::clamp(form.barType, 0, 9)));
        break;
    case TypTempo:
        if (!leseTempo(form, e, ui)) return false;
        break;
    case TypLiedtext: {
        e.setKind(ArtLiedtext);
        e.setLyricAnchor(static_cast<unsigned>(std::clamp(form.lyricAnchor, 0, 2)));
        e.setLyricPlace(static_cast<unsigned>(std::clamp(form.lyricPlace, 0, 2)));
        e.setLyricAlign(static_cast<unsigned>(std::clamp(form.lyricAlign, 0, 2)));
        e.setFirstWord(static_cast<unsigned>(std::clamp(form.firstWord, 0, 65535)));
        // Both ends are included: words 3 to 5 give 3. A last word before the first gives 1, and
        // the count stops at 255.
        long anzahl = static_cast<long>(form.lastWord) - form.firstWord + 1;
        e.setWordCount(static_cast<unsigned>(std::clamp(anzahl, 1L, 255L)));
        break;
    }
    default:
        // An unknown type fails without a message.
        return false;
    }
    e.setOffsetNum(static_cast<unsigned>(num));
    e.setOffsetDen(static_cast<unsigned>(den));
    // The only write to the caller's entry, reached when every check has passed.
    eintrag = e;
    return true;
}

// Resets through the default values in EINGABE, so a new field is covered without a change here.
// The entry type is kept as well as duration and dots, which lets the user enter a run of similar
// entries.
void LeereEingabe(EINGABE& form) {
    EINGABE leer;
    leer.entryType = form.entryType;
    leer.durationText = form.durationText;
    leer.dotsText = form.dotsText;
    form = leer;
}

void ZeigeEintrag(const NOTE& e, const std::vector<std::string>& words, EINGABE& form) {
    (void)words; // the word choice holds indexes; the window shows the words
    // Clears whatever the previous entry left behind. Duration and dots survive, so showing a clef
    // does not lose the note length typed last.
    LeereEingabe(form);
    form.offsetNumText = std::to_string(e.offsetNum());
    form.offsetDenText = std::to_string(e.offsetDen());
    switch (e.kind()) {
    case ArtSchluessel:
        form.entryType = TypSchluessel;
        form.clefType = static_cast<int>(e.clefType());
        form.clefOctave = e.clefOctave();
        break;
    case ArtTonart:
        form.entryType = TypVorzeichen;
        // The reverse of the shift in LeseEingabe, limited to valid indexes in case the stored
        // value is outside the key range.
        form.keyChoice = std::clamp(e.keyAccidentals() + 7, 0, TonartAnzahl - 1);
        form.keyMode = static_cast<int>(e.keyMode());
        break;
    case ArtTakt:
        form.entryType = TypTakt;
        if (e.meterNum() == TaktAllaBreve || e.meterDen() == TaktAllaBreve) {
            form.meterNumText = form.meterDenText = "A";
        } else if (e.meterNum() == TaktC || e.meterDen() == TaktC) {
            form.meterNumText = form.meterDenText = "C";
        } else {
            form.meterNumText = std::to_string(e.meterNum());
            std::string nenner = std::to_string(e.meterDen());
            const auto& angebot = AngeboteneTaktnenner();
            // A denominator that is not on offer leaves the text at the "4" set by LeereEingabe.
            if (std::find(angebot.begin(), angebot.end(), nenner) != angebot.end())
                form.meterDenText = nenner;
        }
        break;
    case ArtTaktstrich:
        form.entryType = TypTaktstrich;
        form.barType = static_cast<int>(e.barType());
        break;
    case ArtTempo:
        form.entryType = TypTempo;
        form.tempoUnitText = std::to_string(e.tempoUnit());
        form.tempoBpm = e.tempoBpm();
        break;
    case ArtLiedtext:
        form.entryType = TypLiedtext;
        form.lyricAnchor = static_cast<int>(e.lyricAnchor());
        form.lyricPlace = static_cast<int>(e.lyricPlace());
        form.lyricAlign = static_cast<int>(e.lyricAlign());
        form.firstWord = static_cast<int>(e.firstWord());
        // The reverse of the count in LeseEingabe: first word 3 and count 3 give last word 5.
        form.lastWord = form.firstWord + static_cast<int>(e.wordCount()) - 1;
        break;
    // Only the offset is shown for these kinds; the entry type stays as it was.
    case 14:
    case 15:
        break;
    // Every remaining kind is a note or a rest, the kind itself being the step that leseNote
    // stored.
    default:
        form.entryType = TypNote;
        form.noteNameText = notenName(e);
        form.durationText = std::to_string(e.duration());
        form.dotsText = e.dots() == 0 ? "" : e.dots() == 1 ? "." : "..";
        form.slurText = BogenText(e.slur());
        form.dynamicText = DynamikText(e.dynamic());
        form.ornamentText = e.ornament() == 0 ? "" : std::to_string(e.ornament());
        break;
    }
}

// The new entry starts where the last one stops sounding. One dot makes the length 3/2 of 1/d, two
// dots 7/4: after a quarter that is 1/4, 3/8 or 7/16. Entries other than notes and rests take no
// time, so the next one gets 0/1.
std::pair<std::string, std::string> NaechsterAbstand(const NOTE& letzter) {
    if (!letzter.istNoteOderPause()) return {"0", "1"};
    unsigned d = letzter.duration();
    if (letzter.dots() == 0) return {"1", std::to_string(d)};
    if (letzter.dots() == 1) return {"3", std::to_string(2 * d)};
    return {"7", std::to_string(4 * d)};
}

// The distance from the previous entry to this one, not how long the note lasts.
long EintragTicks(const NOTE& e) {
    return OffsetTicks(e);
}

long long Einsatzzeit(const std::vector<NOTE>& noten, std::size_t i) {
    long long t = 0;
    // An entry's own offset is part of its onset, hence i + 1 terms. Adding 1 only when i is
    // inside the voice keeps a huge i from wrapping to 0. With offsets of 0, 96 and 96 ticks,
    // entry 2 starts at 192.
    std::size_t ende = i < noten.size() ? i + 1 : noten.size();
    for (std::size_t k = 0; k < ende; ++k)
        t += EintragTicks(noten[k]);
    return t;
}

// Looks at the first n entries only, and n may exceed the size of the voice. With offsets of 0, 96
// and 96 ticks, t = 100 finds entry 2, and t = 300 ends there as well because nothing starts that
// late.
std::size_t SucheEinsatz(const std::vector<NOTE>& noten, std::size_t n, long long t) {
    n = std::min(n, noten.size());
    if (n == 0 || t == 0) return 0;
    long long zeit = 0;
    for (std::size_t i = 0; i < n; ++i) {
        zeit += EintragTicks(noten[i]);
        // Entries with offset 0 share the onset of the one before them; stopping at the first
        // match returns the start of such a group.
        if (zeit >= t) return i;
    }
    return n - 1;
}

} // namespace klav
