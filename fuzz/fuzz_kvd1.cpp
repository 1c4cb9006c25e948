// First-version main files from the fuzzer; every note file is a piece of the
// same input, chosen by its number, so the note conversion is fuzzed as well.
#include "score/kvd.h"
#include "score/lader.h"
#include "score/quelle.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // One document for all runs.
    static klav::KVD dok(nullptr);
    dok.piece.saetze.clear();
    klav::SpeicherQuelle hauptDatei(data, size);
    klav::LadeKVD1Daten(dok, nullptr, hauptDatei,
                        [&](unsigned nummer) -> std::unique_ptr<klav::Quelle> {
                            if (size == 0 || nummer % 3 == 2)
                                return nullptr; // some note files are missing
                            const std::size_t ab = (static_cast<std::size_t>(nummer) * 8) % size;
                            const std::size_t laenge =
                                size - ab < 515 ? size - ab : 515; // up to 64 records and a tail
                            return std::make_unique<klav::SpeicherQuelle>(data + ab, laenge);
                        });
    return 0;
}
