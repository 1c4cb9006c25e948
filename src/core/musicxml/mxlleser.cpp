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

// Measures are parsed in runs of about this many bytes.
constexpr std::size_t Lauflaenge = std::size_t{1} << 20;

// Where "<" name begins a tag of that name (not "<part-list" for "part"); the text is
// searched in slices side by side.
std::vector<std::size_t> tagAnfaenge(std::string_view t, std::string_view name) {
    constexpr std::size_t Scheibe = std::size_t{4} << 20;
    const std::string muster = "<" + std::string(name);
    const std::size_t m = muster.size();
    std::vector<std::vector<std::size_t>> funde((t.size() + Scheibe - 1) / Scheibe);
    JedesNebenher(funde.size(), t.size(), [&](std::size_t k) {
        // A match beginning in this slice may end in the next one.
        const char* p = t.data() + k * Scheibe;
        const char* const grenze = t.data() + std::min(t.size(), (k + 1) * Scheibe);
        const char* const ende = std::min(t.data() + t.size(), grenze + m);
        while ((p = static_cast<const char*>(
                    memmem(p, static_cast<std::size_t>(ende - p), muster.data(), m))) &&
               p < grenze) {
            p += m;
            if (p < ende && *p && std::strchr(" \t\r\n>/", *p))
                funde[k].push_back(static_cast<std::size_t>(p - m - t.data()));
        }
    });
    std::vector<std::size_t> r;
    for (const std::vector<std::size_t>& f : funde)
        r.insert(r.end(), f.begin(), f.end());
    return r;
}

bool istElement(pugi::xml_node k, const char* name) {
    return k.type() == pugi::node_element && std::strcmp(k.name(), name) == 0;
}

// Exactly n <part> elements and nothing else, empty when leer.
bool nurTeile(const pugi::xml_document& d, std::size_t n, bool leer) {
    for (pugi::xml_node k : d.children()) {
        if (n == 0 || !istElement(k, "part") || (leer && k.first_child())) return false;
        --n;
    }
    return n == 0;
}

// A piece of the parts: parts whole (ganz: short parts one after the other, or a part
// in which no measure was found), a part's start tag up to its first measure (kopf),
// a run of its measures (takte), or its end tag (schluss). A document per piece, not
// per part: a score of many small parts would otherwise cost a page of nodes each.
struct Stueck {
    enum Art { Ganz, Kopf, Takte, Schluss } art;
    std::size_t teil, von, bis;
    std::unique_ptr<pugi::xml_document> doc;
    std::size_t teile = 1; // parts in a whole piece
};

// The pieces of the part in [von, bis), whose measures begin at takt[i..j).
void zerlege(std::size_t teil, std::size_t von, std::size_t bis, const std::size_t* takt,
             const std::size_t* taktEnde, std::size_t ende, std::vector<Stueck>& stuecke) {
    if (bis - von < Lauflaenge || takt == taktEnde || ende == std::string_view::npos ||
        ende < *(taktEnde - 1)) {
        Stueck* vorher = stuecke.empty() ? nullptr : &stuecke.back();
        if (vorher && vorher->art == Stueck::Ganz && vorher->bis == von &&
            bis - vorher->von < Lauflaenge) {
            vorher->bis = bis;
            ++vorher->teile;
        } else {
            stuecke.push_back({Stueck::Ganz, teil, von, bis, nullptr});
        }
        return;
    }
    stuecke.push_back({Stueck::Kopf, teil, von, *takt, nullptr});
    for (const std::size_t* p = takt; p != taktEnde;) {
        const std::size_t* q = p + 1;
        while (q != taktEnde && *q - *p < Lauflaenge)
            ++q;
        stuecke.push_back({Stueck::Takte, teil, *p, q == taktEnde ? ende : *q, nullptr});
        p = q;
    }
    stuecke.push_back({Stueck::Schluss, teil, ende, bis, nullptr});
}

// Whether pugixml reads the text in place as it reads a copy: in place it takes the
// last character for the end, which is exact only after a tag (and blanks), and it
// reads past a NUL, which in a copy ends the text.
bool wieKopie(std::string_view t) {
    const std::size_t letztes = t.find_last_not_of(" \t\r\n");
    return letztes != std::string_view::npos && t[letztes] == '>' &&
           !std::memchr(t.data(), 0, t.size());
}

// Parses the piece, where it stands in text when that is given (then the text is
// changed); false when it is not what its kind must be.
bool lies(std::string_view t, char* text, Stueck& s) {
    std::string_view quelle = t.substr(s.von, s.bis - s.von);
    // A fragment's top level takes what no element's content does: a NUL, which ends
    // the text there, and a document type. Such a piece is left to the whole reading.
    constexpr std::string_view Dokumenttyp = "<!DOCTYPE";
    if (std::memchr(quelle.data(), 0, quelle.size()) ||
        memmem(quelle.data(), quelle.size(), Dokumenttyp.data(), Dokumenttyp.size()))
        return false;
    s.doc = std::make_unique<pugi::xml_document>();
    std::string mitTag;
    if (s.art == Stueck::Kopf || s.art == Stueck::Schluss) {
        mitTag = s.art == Stueck::Kopf ? std::string(quelle) + "</part>"
                                       : "<part>" + std::string(quelle);
        quelle = mitTag;
        text = nullptr;
    }
    if (!wieKopie(quelle)) text = nullptr;
    constexpr unsigned Fragment = Optionen | pugi::parse_fragment;
    if (!(text ? s.doc->load_buffer_inplace(text + s.von, quelle.size(), Fragment,
                                            pugi::encoding_utf8)
               : s.doc->load_buffer(quelle.data(), quelle.size(), Fragment, pugi::encoding_utf8)))
        return false;
    if (s.art != Stueck::Takte) return nurTeile(*s.doc, s.teile, s.art != Stueck::Ganz);
    for (pugi::xml_node k : s.doc->children())
        if (!istElement(k, "measure")) return false;
    return static_cast<bool>(s.doc->first_child());
}

// The reading in pieces: the score with its parts cut out must be a partwise score in
// UTF-8, and each part must divide into its start tag, runs of measures and its end
// tag. A cut inside a comment, a CDATA section, a tag or a nested element leaves some
// piece unbalanced, so the pieces join to the whole text only when every one parses.
// With text, the pieces are parsed where they stand; verdorben then tells whether the
// text was changed before the reading failed.
bool liesGeteilt(std::string_view t, MusicXmlBaum& baum, pugi::xml_parse_result& r,
                 char* text = nullptr, bool* verdorben = nullptr) {
    const std::vector<std::size_t> anfang = tagAnfaenge(t, "part");
    const std::size_t schluss = t.rfind("</score-partwise");
    if (anfang.empty() || schluss == std::string_view::npos || schluss < anfang.back())
        return false;
    std::string rahmen(t.substr(0, anfang.front()));
    rahmen.append(t.substr(schluss));
    // A NUL ends a copy's text for pugixml: the frame would end before the parts' root.
    if (std::memchr(rahmen.data(), 0, rahmen.size())) return false;
    r = baum.kopf.load_buffer(rahmen.data(), rahmen.size(), Optionen);
    if (!r || r.encoding != pugi::encoding_utf8 ||
        std::strcmp(baum.kopf.document_element().name(), "score-partwise") != 0)
        return false;
    // pugixml takes several top-level elements; the parts cut out must belong to the
    // first, the one the whole reading takes them from.
    std::size_t elemente = 0;
    for (pugi::xml_node k : baum.kopf.children())
        elemente += k.type() == pugi::node_element;
    if (elemente != 1) return false;
    const std::vector<std::size_t> takte = tagAnfaenge(t, "measure");
    std::vector<Stueck> stuecke;
    for (std::size_t k = 0; k < anfang.size(); ++k) {
        const std::size_t von = anfang[k];
        const std::size_t bis = k + 1 < anfang.size() ? anfang[k + 1] : schluss;
        const std::size_t* a = std::lower_bound(takte.data(), takte.data() + takte.size(), von);
        const std::size_t* b = std::lower_bound(a, takte.data() + takte.size(), bis);
        const std::size_t ende = t.substr(0, bis).rfind("</part");
        zerlege(k, von, bis, a, b, ende < von ? std::string_view::npos : ende, stuecke);
    }
    std::atomic<bool> ok{true};
    if (verdorben) *verdorben = text != nullptr;
    JedesNebenher(stuecke.size(), t.size(), [&](std::size_t k) {
        if (ok && !lies(t, text, stuecke[k])) ok = false;
    });
    if (!ok) return false;
    baum.teilDokumente.reserve(stuecke.size());
    baum.teile.resize(anfang.size());
    for (Stueck& s : stuecke) {
        MusicXmlBaum::Teil& teil = baum.teile[s.teil];
        if (s.art == Stueck::Ganz) {
            std::size_t k = s.teil;
            for (pugi::xml_node p : s.doc->children()) {
                MusicXmlBaum::Teil& ganz = baum.teile[k++];
                ganz.knoten = p;
                for (pugi::xml_node m : p.children("measure"))
                    ganz.takte.push_back(m);
            }
        } else if (s.art == Stueck::Kopf) {
            teil.knoten = s.doc->first_child();
        } else if (s.art == Stueck::Takte) {
            for (pugi::xml_node m : s.doc->children())
                teil.takte.push_back(m);
        }
        baum.teilDokumente.push_back(std::move(s.doc));
    }
    return true;
}

} // namespace

namespace {

// The parts of a tree read whole, a timewise one turned partwise first.
void teileDesGanzen(MusicXmlBaum& baum) {
    if (baum.kopf.child("score-timewise")) ZeitweiseZuTeilweise(baum.kopf);
    for (pugi::xml_node p : baum.kopf.child("score-partwise").children("part")) {
        MusicXmlBaum::Teil teil{p, {}};
        for (pugi::xml_node m : p.children("measure"))
            teil.takte.push_back(m);
        baum.teile.push_back(std::move(teil));
    }
}

} // namespace

pugi::xml_parse_result LiesMusicXml(const char* xml, std::size_t n, MusicXmlBaum& baum) {
    baum.teilDokumente.clear();
    baum.teile.clear();
    baum.kopf.reset();
    std::string().swap(baum.text);
    baum.laenge = n;
    pugi::xml_parse_result r;
    if (liesGeteilt(std::string_view(xml, n), baum, r)) return r;
    r = baum.kopf.load_buffer(xml, n, Optionen);
    if (r) teileDesGanzen(baum);
    return r;
}

pugi::xml_parse_result LiesMusicXml(std::string&& xml, MusicXmlBaum& baum,
                                    const std::function<std::string()>& nochmal) {
    // The trees of a reading before may stand in the text it replaces.
    baum.teilDokumente.clear();
    baum.teile.clear();
    baum.kopf.reset();
    baum.laenge = xml.size();
    baum.text = std::move(xml);
    pugi::xml_parse_result r;
    bool verdorben = false;
    if (liesGeteilt(baum.text, baum, r, baum.text.data(), &verdorben)) return r;
    if (verdorben) {
        baum.teilDokumente.clear();
        baum.text = nochmal();
        baum.laenge = baum.text.size();
    }
    r = wieKopie(baum.text)
            ? baum.kopf.load_buffer_inplace(baum.text.data(), baum.text.size(), Optionen)
            : baum.kopf.load_buffer(baum.text.data(), baum.text.size(), Optionen);
    if (!r) {
        // In place pugixml may name another error than in a copy (at a NUL, at a cut
        // end); the message is the copy's, as for every other text.
        baum.text = nochmal();
        baum.laenge = baum.text.size();
        r = baum.kopf.load_buffer(baum.text.data(), baum.text.size(), Optionen);
    }
    if (r) teileDesGanzen(baum);
    return r;
}

} // namespace klav
