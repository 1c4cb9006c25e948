// MusicXML import (partwise and timewise, plain or in the .mxl container, versions
// 1.0 to 4.0) as a document loader: one movement with a voice per MusicXML voice.
#pragma once

#include "score/lader.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace klav {

// The file into the fresh document. False when it gave no piece (reported).
bool Lade_MusicXML(KVD& dok, Oberflaeche* ui, const std::string& file);
// The same for bytes in memory; name is the title when the file has none. What the
// score cannot hold is left out and named in one message.
bool LadeMusicXMLDaten(KVD& dok, Oberflaeche* ui, const uint8_t* daten, std::size_t laenge,
                       const std::string& name);

// Every format's loader for the file commands: KVD2, KVD1, MIDI and MusicXML.
DokumentLader LaderAllerFormate();

} // namespace klav
