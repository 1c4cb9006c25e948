/*
 * Turns timed syllables into lyrics entries of an imported voice. SilbenWoerter cuts the syllable
 * texts into words and notes for each word the index of its syllable; SetzeSilben looks the times
 * up through that index list, so it must get the same syllables. TreffendeSilben only counts exact
 * matches and changes nothing. Both functions that read a voice reduce it to its distinct tone
 * onsets first.
 */
#include "midi/liedsilben.h"

#include "common/utf8.h"

#include <algorithm>

namespace klav {

namespace {

bool istLeer(char c) {
    return c == ' ' || c == '\t';
}

// The text as UTF-8: a MIDI file's texts that are not are Latin-1 (C1 controls dropped).
std::string alsUtf8(const std::string& t) {
    if (IstUtf8(t)) return t;
    std::string r;
    for (char z : t) {
        const auto c = static_cast<unsigned char>(z);
        if (c < 0x80) {
            r += z;
        } else if (c >= 0xA0) {
            // Latin-1 above 0x9F takes two bytes: 0xE4 becomes 0xC3 (0xC0 | 3) and 0xA4 (0x80 |
            // 0x24).
            r += static_cast<char>(0xC0 | c >> 6);
            r += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return r;
}

// Without the karaoke line marks at its start.
std::string ohneZeilenmarke(const std::string& t) {
    std::size_t i = 0;
    while (i < t.size() && (t[i] == '/' || t[i] == '\\'))
        ++i;
    return t.substr(i);
}

} // namespace

std::vector<std::string> SilbenWoerter(const std::vector<Silbe>& silben,
                                       std::vector<std::size_t>& silbeVonWort) {
    std::vector<std::string> woerter;
    silbeVonWort.clear();
    for (std::size_t i = 0; i < silben.size(); ++i) {
        const std::string roh = alsUtf8(ohneZeilenmarke(silben[i].text));
        // The next syllable goes on in the same word: neither has a space between them
        // and the next starts no new line.
        bool weiter = false;
        // The next text is looked at raw, since a line mark already taken off could no longer end
        // the word.
        if (!roh.empty() && !istLeer(roh.back()) && i + 1 < silben.size()) {
            const std::string& n = silben[i + 1].text;
            weiter = !n.empty() && !istLeer(n.front()) && n.front() != '/' && n.front() != '\\';
        }
        std::string wort;
        std::vector<std::string> teile;
        for (char c : roh) {
            const auto u = static_cast<unsigned char>(c);
            // A control character parts words just as a blank does.
            if (istLeer(c) || u < 0x20 || u == 0x7F) {
                if (!wort.empty()) teile.push_back(wort);
                wort.clear();
            } else if (c != '{' && c != '}' && c != '\\') {
                wort += c;
            }
        }
        if (!wort.empty()) teile.push_back(wort);
        if (teile.empty()) continue;
        // Only the last part runs on: "in ex" before "cel" gives "in" and "ex-". Parts are never
        // empty, so back() is valid.
        if (weiter && teile.back().back() != '-') teile.back() += '-';
        for (std::string& t : teile) {
            woerter.push_back(std::move(t));
            silbeVonWort.push_back(i);
        }
    }
    return woerter;
}

namespace {

struct Moment {
    Zeit zeit;
    std::size_t ton; // its first tone entry
};

// Offsets add up to the time of each entry. A chord gives one moment, that of its first tone; the
// binary searches below need these times ascending.
std::vector<Moment> toene(const std::vector<NOTE>& noten) {
    std::vector<Moment> m;
    Zeit t = 0;
    for (std::size_t i = 0; i < noten.size(); ++i) {
        t += OffsetZeit(noten[i]).t;
        if (noten[i].istTon() && (m.empty() || m.back().zeit != t)) m.push_back({t, i});
    }
    return m;
}

} // namespace

std::size_t TreffendeSilben(const std::vector<NOTE>& noten, const std::vector<Silbe>& silben) {
    const std::vector<Moment> m = toene(noten);
    std::size_t treffer = 0;
    for (const Silbe& s : silben)
        treffer +=
            std::binary_search(m.begin(), m.end(), Moment{s.zeit, 0},
                               [](const Moment& a, const Moment& b) { return a.zeit < b.zeit; });
    return treffer;
}

bool SetzeSilben(std::vector<NOTE>& noten, const std::vector<Silbe>& silben,
                 const std::vector<std::size_t>& silbeVonWort, unsigned erstesWort,
                 int64_t& budget) {
    const std::vector<Moment> m = toene(noten);
    // With no tone there is nowhere to put words, which does not count as left out. Past this
    // point m has an element, so the step back below is valid.
    if (m.empty() || silbeVonWort.empty()) return true;
    // The moment of each word: the nearest tone onset (the earlier one half-way).
    std::vector<std::size_t> wo(silbeVonWort.size());
    for (std::size_t w = 0; w < silbeVonWort.size(); ++w) {
        const Zeit z = silben[silbeVonWort[w]].zeit;
        auto it = std::lower_bound(m.begin(), m.end(), z,
                                   [](const Moment& a, Zeit b) { return a.zeit < b; });
        // With onsets at 0 and 100, a syllable at 50 goes to 0 and one at 51 to 100; one after the
        // last onset goes to the last.
        if (it == m.end() || (it != m.begin() && z - (it - 1)->zeit <= it->zeit - z)) --it;
        wo[w] = static_cast<std::size_t>(it - m.begin());
    }
    std::vector<NOTE> aus;
    aus.reserve(noten.size() + m.size());
    // w and k only move forward, so the syllables must come in time order: a word whose moment has
    // passed would block all later ones.
    std::size_t w = 0, k = 0;
    bool vollstaendig = true;
    for (std::size_t i = 0; i < noten.size(); ++i) {
        while (k < m.size() && m[k].ton < i)
            ++k;
        if (k < m.size() && m[k].ton == i && w < wo.size() && wo[w] == k) {
            std::size_t bis = w;
            while (bis < wo.size() && wo[bis] == k)
                ++bis;
            const unsigned erstes = erstesWort + static_cast<unsigned>(w);
            if (budget > 0 && erstes <= 65535) {
                NOTE lied;
                lied.setKind(ArtLiedtext);
                lied.setLyricAnchor(0);
                lied.setLyricPlace(0);
                lied.setLyricAlign(2);
                lied.setFirstWord(erstes);
                lied.setWordCount(static_cast<unsigned>(std::min<std::size_t>(bis - w, 255)));
                // The entry stands where the tone stood; the tone follows in its moment.
                lied.setOffsetNum(noten[i].offsetNum());
                lied.setOffsetDen(noten[i].offsetDen());
                aus.push_back(lied);
                NOTE ton = noten[i];
                // The lyrics entry already carries the wait; keeping it here too would delay this
                // tone and everything after it.
                ton.setOffsetNum(0);
                ton.setOffsetDen(1);
                aus.push_back(ton);
                --budget;
                w = bis;
                continue;
            }
            vollstaendig = false;
            // The words are passed over although not placed, and the tone itself is still copied
            // below.
            w = bis;
        }
        aus.push_back(noten[i]);
    }
    noten = std::move(aus);
    return vollstaendig;
}

} // namespace klav
