// The text note editor's input form (EINGABE) and the entry notation: list lines,
// reading and checking the form, writing an entry back into it.
#pragma once

#include "score/note.h"

#include <string>
#include <utility>
#include <vector>

namespace klav {

class Oberflaeche;

// Entry types of the form.
enum EintragTyp : int {
    TypNote = 0,
    TypSchluessel = 1,
    TypVorzeichen = 2,
    TypTakt = 3,
    TypTaktstrich = 4,
    TypTempo = 5,
    TypLiedtext = 6,
};

// The form as plain values; the window only copies its controls to and from it.
struct EINGABE {
    std::string offsetNumText = "0";
    std::string offsetDenText = "1";
    int entryType = TypNote;
    std::string noteNameText;
    std::string durationText;
    std::string dotsText;
    std::string slurText;
    std::string dynamicText;
    std::string ornamentText;
    int clefType = 0;
    int clefOctave = 0; // +2, +1, 0, -1, -2
    // The key signature is a pure choice over the 15 key texts: index 0 "7b" .. 14 "7#".
    int keyChoice = 7;
    int keyMode = 0;
    std::string meterNumText = "4";
    std::string meterDenText = "4";
    int barType = 0;
    std::string tempoUnitText = "4";
    unsigned tempoBpm = 120; // 1..65535
    int lyricAnchor = 0;
    int lyricPlace = 0;
    int firstWord = 0;
    int lastWord = 0;
    int lyricAlign = 2;

    bool operator==(const EINGABE& o) const;
};

// Character limits of the text fields.
namespace eingabe_grenze {
constexpr int offset = 3;
constexpr int noteName = 6;
constexpr int duration = 2;
constexpr int dots = 2;
constexpr int slur = 1;
constexpr int dynamic = 4;
constexpr int ornament = 2;
constexpr int key = 2;
constexpr int meter = 3;
constexpr int tempoUnit = 2;
constexpr int tempoBpm = 5;
} // namespace eingabe_grenze

// The denominators the meter field offers, in order.
const std::vector<std::string>& AngeboteneTaktnenner();

// The list line of the entry at 0-based position index; words is the movement's word list.
std::string EintragZeile(const NOTE& eintrag, unsigned long index,
                         const std::vector<std::string>& words);

// Reads and checks the form; only when every check passes is the entry written (the
// bits the kind does not use keep their value). On failure the check's message is
// shown through ui (error, Cancel) and false is returned.
bool LeseEingabe(const EINGABE& form, NOTE& eintrag, Oberflaeche* ui);
// The reset state; duration and dots keep what they hold.
void LeereEingabe(EINGABE& form);
// LeereEingabe, then the entry's values.
void ZeigeEintrag(const NOTE& eintrag, const std::vector<std::string>& words, EINGABE& form);
// The offset texts offered after appending: where the last entry ends.
std::pair<std::string, std::string> NaechsterAbstand(const NOTE& letzter);

// Time in score ticks.
long EintragTicks(const NOTE& eintrag);
// Onset of entry i (the sum of the ticks of entries 0..i); i beyond the end gives the
// whole voice, an empty voice 0.
long long Einsatzzeit(const std::vector<NOTE>& noten, std::size_t i);
// The first entry whose onset is at least t; the last when none reaches it; 0 when
// n or t is 0.
std::size_t SucheEinsatz(const std::vector<NOTE>& noten, std::size_t n, long long t);

} // namespace klav
