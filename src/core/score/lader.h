// The loaders of the document formats, as free functions on a fresh document, and the
// choice among them that whoever replaces the document makes (0 KVD2, 1 KVD1, 2 MIDI).
#pragma once

#include "score/kvd.h"

#include <functional>
#include <memory>
#include <string>

namespace klav {

class Quelle;

// The current format "KVD020" from a file, and from any byte source. False when the
// file could not be read completely: the document then keeps the default name, so
// that no save ever writes over what was not loaded.
bool Lade_KVD2(KVD& dok, Oberflaeche* ui, const std::string& file);
bool LadeKVD2Daten(KVD& dok, Oberflaeche* ui, Quelle& quelle);

// First-version documents: a main file and one note file per voice, which
// notenDateien opens by its number (null when there is none).
using NotenDateien = std::function<std::unique_ptr<Quelle>(unsigned nummer)>;
// False when the file could not be opened or is no first-version document.
bool Lade_KVD1(KVD& dok, Oberflaeche* ui, const std::string& file);
bool LadeKVD1Daten(KVD& dok, Oberflaeche* ui, Quelle& hauptDatei, const NotenDateien& notenDateien);

// One loader per Ladeart; the MIDI and MusicXML imports belong to higher layers, which
// hand them in.
// Each reports its own errors and returns whether it produced a document.
using Lader = std::function<bool(KVD& dok, Oberflaeche* ui, const std::string& file)>;
struct DokumentLader {
    Lader kvd2 = Lade_KVD2;
    Lader kvd1 = Lade_KVD1;
    Lader midi;
    Lader musicxml;
};

// The piece's movements, voices and title to dok's observers, for a loader that
// filled the piece without telling them.
void MeldeStueck(KVD& dok);
// The piece loaded into quelle (a document no window knows, on a worker) into the
// fresh document ziel, told to ziel's observers.
void UebernimmStueck(KVD& ziel, KVD& quelle);

// Loads file into the fresh document with the loader of art; nothing without one.
// The loader's result; true for an empty file name.
bool Lade(const DokumentLader& lader, KVD& dok, Oberflaeche* ui, const std::string& file,
          Ladeart art);

} // namespace klav
