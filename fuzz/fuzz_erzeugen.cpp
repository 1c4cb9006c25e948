// The generator over entries as a damaged or hostile document may hold them: the first
// byte splits the data into up to eight voices of 7-byte entries and a lyrics text.
#include "score/kvd.h"
#include "typeset/texdokument.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Builds the document on first use and never deletes it, so every input works on the same KVD with
// one Satz at index 0, and no destructor runs for it at exit.
klav::KVD& Dokument() {
    static klav::KVD* dok = [] {
        auto* d = new klav::KVD(nullptr);
        d->NeuerSatz(nullptr, 0);
        return d;
    }();
    return *dok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    klav::KVD& dok = Dokument();
    // The shared document may still hold the voices of the previous input. They go first, so that
    // the NeueStimme calls below start again at index 0.
    while (dok.HoleStimmenAnzahl(0) > 0)
        dok.LoescheStimme(nullptr, 0, 0);
    const int stimmen = 1 + data[0] % 8;
    const std::size_t textLaenge = data[1] % 64;
    data += 2;
    size -= 2;
    const std::size_t text = textLaenge < size ? textLaenge : size;
    dok.HoleSatz(0)->noteText = std::string(reinterpret_cast<const char*>(data), text);
    data += text;
    size -= text;
    // Both divisions round down: 100 bytes left and 3 voices give 14 whole entries, 4 for each
    // voice, and the bytes after the last full share stay unused.
    const std::size_t jeStimme = size / klav::NOTE::Groesse / static_cast<std::size_t>(stimmen);
    for (int v = 0; v < stimmen; ++v) {
        dok.NeueStimme(nullptr, 0, v);
        klav::STIMME* st = dok.HoleStimme(0, v);
        std::vector<klav::NOTE> noten;
        for (std::size_t k = 0; k < jeStimme; ++k)
            noten.push_back(klav::NOTE::ausBytes(
                data + (static_cast<std::size_t>(v) * jeStimme + k) * klav::NOTE::Groesse));
        if (!noten.empty()) {
            const uint8_t* b = noten.front().bytes();
            // The first entry also supplies the voice's settings; the remainders hold them to
            // 0..7, 0..5 and 0..3 whatever the bytes are.
            st->setSystem(static_cast<uint8_t>(b[0] % 8));
            st->setSubSystem(static_cast<uint8_t>(b[1] % 6));
            st->setStemDirection(static_cast<uint8_t>(b[2] % 4));
        }
        dok.SetzeNoten(0, v, std::move(noten));
    }
    klav::TexLauf L;
    L.layout = klav::LAYOUT::Standard();
    L.layout.setPrintTempo(1);
    klav::SatzAuftrag a;
    for (int v = 0; v < stimmen; ++v)
        a.stimmen.push_back(v);
    klav::SchreibeSatz(L, dok, a);
    return 0;
}
