// Automatic distribution of a movement's lyrics onto the tones and beats of voices.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace klav {

struct AUSGABE;
struct Bearbeiten;
class NOTE;
class Oberflaeche;
class Schnappschuss;

// Parameters of one distribution run.
struct TEXTAUSGABE {
    AUSGABE* job = nullptr; // document and marked voices
    int32_t deleteAuto = 1; // remove the voice's "Auto" lyrics first
    int32_t perTone = 1;    // a word on every toneStep-th tone
    int32_t perBeat = 0;    // a word on every beatStep-th beat
    int16_t toneStep = 1;
    int16_t beatStep = 1;
};

// Redistributes the lyrics of voice v of movement s of t->job->document with the
// movement's word list (n entries). Replaces the voice's entries; the document is
// not marked modified.
void Text(short s, short v, const TEXTAUSGABE* t, int n, const std::vector<std::string>& words);

// The entries of a voice with its lyrics redistributed by the parameters of t (its
// job is not used).
std::vector<NOTE> VerteileText(const std::vector<NOTE>& noten, const TEXTAUSGABE& t, int n,
                               const std::vector<std::string>& words);

// The worker of the distribution over the voices of the snapshot; honours a cancel
// between voices; false when cancelled.
bool LiedtextVerteilen(Bearbeiten& b, Schnappschuss& bild, const TEXTAUSGABE& t);

// The distribution dialog's kept record, one for the program run.
TEXTAUSGABE& TexterEinstellungen();

} // namespace klav

namespace klav {

// The "~Ok" of the distribution dialog: the kept record takes the job and the dialog's
// values (deleteAuto 1, steps below 1 raised to 1), the worker runs modally through
// ui, and the job is released. True when the run was not cancelled.
bool VerteileLiedtext(std::unique_ptr<AUSGABE> job, TEXTAUSGABE& kept, Oberflaeche* ui);

// Writing a lyrics page back into its movement text: an empty page clears the text,
// an unchanged one keeps it. True when the stored text changed.
bool UebernimmLiedtext(std::optional<std::string>& feld, const std::string& seite);

} // namespace klav
