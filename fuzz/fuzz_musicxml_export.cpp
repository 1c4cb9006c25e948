// The MusicXML export over a damaged or hostile document: any entry bytes and any bytes
// in every text. What it writes must be well-formed XML that pugixml reads back, of
// characters XML allows only (also behind character references).
#include "musicxml/mxlexport.h"
#include "musicxml/xmltext.h"
#include "score/kvd.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

klav::KVD& Dokument() {
    static klav::KVD* dok = [] {
        auto* d = new klav::KVD(nullptr);
        d->NeuerSatz(nullptr, 0);
        return d;
    }();
    return *dok;
}

bool wohlgeformt(pugi::xml_node n) {
    if (!klav::IstXmlText(n.value())) return false;
    for (pugi::xml_attribute a : n.attributes())
        if (!klav::IstXmlText(a.value())) return false;
    for (pugi::xml_node k : n.children())
        if (!wohlgeformt(k)) return false;
    return true;
}

} // namespace

// The first byte gives up to eight voices, the second the length of a text that every
// text of the piece is cut from; 7-byte entries follow, up to 64 per voice.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    klav::KVD& dok = Dokument();
    while (dok.HoleStimmenAnzahl(0) > 0)
        dok.LoescheStimme(nullptr, 0, 0);
    const int stimmen = 1 + data[0] % 8;
    const std::size_t textLaenge = data[1] % 96;
    data += 2;
    size -= 2;
    const std::string text(reinterpret_cast<const char*>(data),
                           textLaenge < size ? textLaenge : size);
    data += text.size();
    size -= text.size();
    const std::size_t drittel = text.size() / 3;
    dok.piece.setTitle(text.substr(0, drittel));
    dok.piece.setComposer(text.substr(drittel, drittel));
    klav::SATZ& satz = *dok.HoleSatz(0);
    satz.setTitle(text.substr(2 * drittel));
    satz.setComposer(text.substr(drittel));
    satz.noteText = text;
    satz.verseText = text.substr(drittel);
    // A few bars per voice reach every path; longer voices only cost time.
    const std::size_t jeStimme =
        std::min<std::size_t>(64, size / klav::NOTE::Groesse / static_cast<std::size_t>(stimmen));
    for (int v = 0; v < stimmen; ++v) {
        dok.NeueStimme(nullptr, 0, v);
        klav::STIMME* st = dok.HoleStimme(0, v);
        st->setName(text.substr(static_cast<std::size_t>(v) % (text.size() + 1)));
        std::vector<klav::NOTE> noten;
        for (std::size_t k = 0; k < jeStimme; ++k)
            noten.push_back(klav::NOTE::ausBytes(
                data + (static_cast<std::size_t>(v) * jeStimme + k) * klav::NOTE::Groesse));
        if (!noten.empty()) {
            const uint8_t* b = noten.front().bytes();
            st->setSystem(static_cast<uint8_t>(b[0] % 8));
            st->setSubSystem(static_cast<uint8_t>(b[1] % 6));
            st->setStemDirection(static_cast<uint8_t>(b[2] % 4));
        }
        dok.SetzeNoten(0, v, std::move(noten));
    }
    // The markup is the export's own; the piece's bytes can only be in the values.
    const std::string xml = klav::MusicXMLText(dok, 0);
    pugi::xml_document gelesen;
    if (!gelesen.load_buffer(xml.data(), xml.size(),
                             pugi::parse_default | pugi::parse_declaration | pugi::parse_doctype))
        __builtin_trap();
    if (!gelesen.child("score-partwise") || !wohlgeformt(gelesen)) __builtin_trap();
    return 0;
}
