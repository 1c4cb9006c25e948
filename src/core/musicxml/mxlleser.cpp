#include "musicxml/mxlleser.h"

#include "musicxml/nebenher.h"
#include "musicxml/zeitweise.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <string_view>

namespace klav {

namespace {

// Values inside their elements: half the nodes, for files of a million notes.
constexpr unsigned Optionen = pugi::parse_default | pugi::parse_embed_pcdata;

// Where "<part" begins a tag of that name (not "<part-list" and the like); the text
// is searched in slices side by side.
std::vector<std::size_t> teilAnfaenge(std::string_view t) {
    constexpr std::size_t Scheibe = std::size_t{4} << 20;
    std::vector<std::vector<std::size_t>> funde((t.size() + Scheibe - 1) / Scheibe);
    JedesNebenher(funde.size(), [&](std::size_t k) {
        // A match beginning in this slice may end in the next one.
        const char* p = t.data() + k * Scheibe;
        const char* const grenze = t.data() + std::min(t.size(), (k + 1) * Scheibe);
        const char* const ende = std::min(t.data() + t.size(), grenze + 5);
        while ((p = static_cast<const char*>(
                    memmem(p, static_cast<std::size_t>(ende - p), "<part", 5))) &&
               p < grenze) {
            p += 5;
            if (p < ende && *p && std::strchr(" \t\r\n>/", *p))
                funde[k].push_back(static_cast<std::size_t>(p - 5 - t.data()));
        }
    });
    std::vector<std::size_t> r;
    for (const std::vector<std::size_t>& f : funde)
        r.insert(r.end(), f.begin(), f.end());
    return r;
}

bool einTeil(const pugi::xml_document& d) {
    const pugi::xml_node k = d.first_child();
    return k.type() == pugi::node_element && std::strcmp(k.name(), "part") == 0 &&
           !k.next_sibling();
}

// The reading in parts: the score with its parts cut out must be a partwise score in
// UTF-8, and each cut piece exactly one <part> element. A cut inside a comment, a
// CDATA section, a tag or a nested element leaves some piece unbalanced, so the
// pieces join to the whole text only when every one of them parses.
bool liesGeteilt(std::string_view t, MusicXmlBaum& baum, pugi::xml_parse_result& r) {
    const std::vector<std::size_t> anfang = teilAnfaenge(t);
    const std::size_t schluss = t.rfind("</score-partwise");
    if (anfang.empty() || schluss == std::string_view::npos || schluss < anfang.back())
        return false;
    std::string rahmen(t.substr(0, anfang.front()));
    rahmen.append(t.substr(schluss));
    r = baum.kopf.load_buffer(rahmen.data(), rahmen.size(), Optionen);
    if (!r || r.encoding != pugi::encoding_utf8 ||
        std::strcmp(baum.kopf.document_element().name(), "score-partwise") != 0)
        return false;
    baum.teilDokumente.resize(anfang.size());
    std::atomic<bool> ok{true};
    JedesNebenher(anfang.size(), [&](std::size_t k) {
        if (!ok) return;
        const std::size_t bis = k + 1 < anfang.size() ? anfang[k + 1] : schluss;
        auto d = std::make_unique<pugi::xml_document>();
        if (!d->load_buffer(t.data() + anfang[k], bis - anfang[k], Optionen | pugi::parse_fragment,
                            pugi::encoding_utf8) ||
            !einTeil(*d))
            ok = false;
        baum.teilDokumente[k] = std::move(d);
    });
    if (!ok) return false;
    for (const auto& d : baum.teilDokumente)
        baum.teile.push_back(d->first_child());
    return true;
}

} // namespace

pugi::xml_parse_result LiesMusicXml(const char* xml, std::size_t n, MusicXmlBaum& baum) {
    pugi::xml_parse_result r;
    if (liesGeteilt(std::string_view(xml, n), baum, r)) return r;
    baum.teilDokumente.clear();
    baum.teile.clear();
    r = baum.kopf.load_buffer(xml, n, Optionen);
    if (!r) return r;
    if (baum.kopf.child("score-timewise")) ZeitweiseZuTeilweise(baum.kopf);
    for (pugi::xml_node p : baum.kopf.child("score-partwise").children("part"))
        baum.teile.push_back(p);
    return r;
}

} // namespace klav
