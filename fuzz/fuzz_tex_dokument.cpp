// The generator over a damaged or hostile document: its texts (titles, composers, voice
// names, lyrics, verse), its layout record and its entries come from the data. The output
// may hold a document's byte only in protected text: with the protection's marks on, every
// stretch between the marks must be protected text, the texts' marker word must never stand
// outside them, the layout fields in the preamble (which holds no text) must be what a
// class, its options and a page style may be, and the preamble must load the encodings
// the texts need.
#include "common/utf8.h"
#include "score/kvd.h"
#include "typeset/texdokument.h"
#include "typeset/texschutz.h"
#include "workspace/schnappschuss.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* Marke = "KVMARKE";

klav::KVD& Dokument() {
    static klav::KVD* dok = [] {
        klav::SetzeTexSchutzMarken(true);
        auto* d = new klav::KVD(nullptr);
        d->NeuerSatz(nullptr, 0);
        return d;
    }();
    return *dok;
}

struct Daten {
    const uint8_t* p;
    std::size_t n;
    uint8_t byte() {
        if (n == 0) return 0;
        --n;
        return *p++;
    }
    // A text of up to 63 bytes behind the marker word.
    std::string text() {
        std::size_t laenge = byte() % 64;
        if (laenge > n) laenge = n;
        std::string t = Marke + std::string(reinterpret_cast<const char*>(p), laenge);
        p += laenge;
        n -= laenge;
        return t;
    }
};

void Pruefe(bool ok) {
    if (!ok) std::abort();
}

bool Buchstaben(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

// The text between "vor" and the next "nach" after the start of the output's line at pos.
std::string Zwischen(const std::string& aus, const std::string& vor, const std::string& nach,
                     std::size_t& pos) {
    pos = aus.find(vor, pos);
    Pruefe(pos != std::string::npos);
    pos += vor.size();
    const std::size_t ende = aus.find(nach, pos);
    Pruefe(ende != std::string::npos);
    const std::string t = aus.substr(pos, ende - pos);
    pos = ende + nach.size();
    return t;
}

void PruefePraeambel(const std::string& aus, const klav::TexSchriftbedarf& schriften) {
    Pruefe(aus.find_first_of("\x01\x02") == std::string::npos);
    std::size_t pos = 0;
    const std::string optionen = Zwischen(aus, "\\documentclass[", "]{", pos);
    Pruefe(pos == 15 + optionen.size() + 2);
    for (char c : optionen)
        Pruefe((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == ',' || c == '-' || c == ' ');
    Pruefe(Buchstaben(Zwischen(aus, "", "}\n\n\\usepackage{kv_musix}\n", pos)));
    // The encodings the texts need, and only those.
    const std::string kodierungen =
        "\\usepackage[utf8]{inputenc}\n" + schriften.FontencZeile() + "\n";
    Pruefe(aus.compare(pos, kodierungen.size(), kodierungen) == 0);
    Pruefe(Buchstaben(Zwischen(aus, "\\pagestyle{", "}\n\n", pos)));
}

// The UTF-8 characters at i of the one source s, up to a byte below 0x80.
std::size_t Zeichenfolge(const std::string& t, std::size_t i, klav::TexSchrift s) {
    Pruefe(i < t.size() && static_cast<unsigned char>(t[i]) >= 0x80);
    while (i < t.size() && static_cast<unsigned char>(t[i]) >= 0x80) {
        uint32_t z = 0;
        const std::size_t n = klav::Utf8Zeichen(t, i, z);
        Pruefe(n > 0 && klav::SchriftFuer(z) == s);
        i += n;
    }
    return i;
}

// Protected text: bytes that print as they are, "\\" before one of TeX's specials, a
// typewriter character, characters of another encoding in their group, a music sign or
// the substitute; never a mark, a control character or a special of its own.
void PruefeGeschuetzt(const std::string& t) {
    static const char* const zeichen[] = {"92", "126", "94", "95", "60", "62", "124"};
    static const char* const makros[] = {"{\\kvbe}", "{\\kvkreuz}", "{\\kvaufloesung}",
                                         "{\\kversatz}"};
    static const std::pair<const char*, klav::TexSchrift> gruppen[] = {
        {"\\kvschrift{T1}{", klav::TexSchrift::T1},
        {"\\kvschrift{LGR}{", klav::TexSchrift::LGR},
        {"\\kvschrift{T2A}{", klav::TexSchrift::T2A}};
    for (std::size_t i = 0; i < t.size();) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        bool gefunden = false;
        for (const auto& [vorn, schrift] : gruppen)
            if (t.compare(i, std::strlen(vorn), vorn) == 0) {
                i = Zeichenfolge(t, i + std::strlen(vorn), schrift);
                Pruefe(i < t.size() && t[i] == '}');
                ++i;
                gefunden = true;
            }
        for (const char* m : makros)
            if (!gefunden && t.compare(i, std::strlen(m), m) == 0) {
                i += std::strlen(m);
                gefunden = true;
            }
        if (gefunden) continue;
        if (c >= 0x80) {
            i = Zeichenfolge(t, i, klav::TexSchrift::Grund);
        } else if (c == '\\') {
            Pruefe(i + 1 < t.size() && std::strchr("&#%${}", t[i + 1]) && t[i + 1] != '\0');
            i += 2;
        } else if (c == '{') {
            const std::string vorn = "{\\ttfamily\\char";
            Pruefe(t.compare(i, vorn.size(), vorn) == 0);
            i += vorn.size();
            const std::size_t ende = t.find('}', i);
            Pruefe(ende != std::string::npos);
            const std::string nummer = t.substr(i, ende - i);
            bool bekannt = false;
            for (const char* z : zeichen)
                bekannt = bekannt || nummer == z;
            Pruefe(bekannt);
            i = ende + 1;
        } else {
            Pruefe(c >= 32 && c != 127 && !std::strchr("&#%$}~^_<>|", static_cast<char>(c)));
            ++i;
        }
    }
}

void PruefeAusgabe(const std::string& aus) {
    std::size_t pos = 0;
    while (true) {
        const std::size_t auf = aus.find_first_of("\x01\x02", pos);
        const std::string draussen =
            aus.substr(pos, auf == std::string::npos ? std::string::npos : auf - pos);
        Pruefe(draussen.find(Marke) == std::string::npos);
        if (auf == std::string::npos) return;
        Pruefe(aus[auf] == '\x01');
        const std::size_t zu = aus.find_first_of("\x01\x02", auf + 1);
        Pruefe(zu != std::string::npos && aus[zu] == '\x02');
        PruefeGeschuetzt(aus.substr(auf + 1, zu - auf - 1));
        pos = zu + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    klav::KVD& dok = Dokument();
    Daten d{data, size};
    while (dok.HoleStimmenAnzahl(0) > 0)
        dok.LoescheStimme(nullptr, 0, 0);
    const int stimmen = 1 + d.byte() % 4;
    dok.piece.setTitle(d.text());
    dok.piece.setComposer(d.text());
    klav::SATZ* satz = dok.HoleSatz(0);
    satz->setTitle(d.text());
    satz->setComposer(d.text());
    satz->noteText = d.text();
    satz->verseText = d.text();
    klav::LAYOUT layout = klav::LAYOUT::Standard();
    if (d.byte() % 2) {
        // The record as a damaged file may hold it, the marker word in the texts.
        const std::size_t n = d.n < klav::LAYOUT::Groesse ? d.n : klav::LAYOUT::Groesse;
        layout.uebernimm(d.p, n);
        d.p += n;
        d.n -= n;
    } else {
        layout.setPaperOptions(d.text());
        layout.setDocumentClass(d.text());
        layout.setPageStyle(d.text());
    }
    for (int v = 0; v < stimmen; ++v) {
        dok.NeueStimme(nullptr, 0, v);
        klav::STIMME* st = dok.HoleStimme(0, v);
        st->setName(d.text());
        st->setSystem(static_cast<uint8_t>(1 + d.byte() % 6));
        st->setSubSystem(static_cast<uint8_t>(1 + d.byte() % 4));
    }
    const std::size_t jeStimme = d.n / klav::NOTE::Groesse / static_cast<std::size_t>(stimmen);
    for (int v = 0; v < stimmen; ++v) {
        std::vector<klav::NOTE> noten;
        for (std::size_t k = 0; k < jeStimme && k < 64; ++k)
            noten.push_back(klav::NOTE::ausBytes(
                d.p + (static_cast<std::size_t>(v) * jeStimme + k) * klav::NOTE::Groesse));
        dok.SetzeNoten(0, v, std::move(noten));
    }

    klav::TexLauf L;
    L.layout = layout;
    L.layout.setPrintTempo(1);
    klav::SatzAuftrag a;
    for (int v = 0; v < stimmen; ++v)
        a.stimmen.push_back(v);
    const klav::Schnappschuss bild(dok, {{a.satz, a.stimmen}});
    klav::TexSchriftbedarf schriften;
    klav::ErfasseSchriften(schriften, dok.piece);
    klav::ErfasseSchriften(schriften, bild, a);
    klav::SchreibePraeambel(L, schriften);
    PruefePraeambel(L.aus, schriften);
    // The checked fields may carry the marker word; the texts follow the preamble.
    const std::size_t texte = L.aus.size();
    klav::SchreibeTitel(L, dok.piece);
    klav::SchreibeSatz(L, bild, a);
    PruefeAusgabe(L.aus.substr(texte));
    return 0;
}
