// MusicXML 4.0 export: one partwise score per movement, plain (.musicxml) or in the
// compressed container (.mxl).
#pragma once

#include "score/kvd.h"

#include <memory>
#include <string>

namespace klav {

class XmlTexte;

// Movement s as a partwise MusicXML document. Characters of the piece's texts that XML
// cannot hold are replaced; ersetzt (when given) learns which.
std::string MusicXMLText(const KVD& dok, int s, XmlTexte* ersetzt = nullptr);

// The file movement s goes to: file itself for the first, then the base name with
// "-2", "-3", ... before the extension.
std::string MusicXMLSatzDatei(const std::string& file, int s);

// Every movement of the piece into its file; the container when file ends in ".mxl"
// (any case). The files take their names together: after a failure every file is as it
// was. Replaced characters are named in one warning. 1 when the files are written, 0
// after a reported failure.
int MusicXML_Export(const KVD& dok, Oberflaeche* ui, const std::string& file);
// The same onto names that must be new: when one of them has come to exist meanwhile,
// nothing is written.
int MusicXML_ExportNurNeu(const KVD& dok, Oberflaeche* ui, const std::string& file);

// The piece as it is now, in a document of its own that no window knows: what an
// export beside the editing reads.
std::unique_ptr<KVD> ExportBild(const KVD& dok);

} // namespace klav
