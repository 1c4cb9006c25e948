/*
 * Checks the parser for the help text format and the content of the help file in resources. The
 * parser tests pass short literals through zerlege, while the others read files from disk with
 * HilfeDatei::Lies. The content tests hold the shipped text against the program's own data: the
 * panel numbers in hilfepanel::Alle, the labels behind Text() and the tooltips of the tool bar. A
 * changed label, a new palette value or a new panel number can therefore fail here although the
 * parser is untouched. No state passes from one test to the next.
 */
#include "common/texte.h"
#include "common/textids.h"
#include "editors/werkzeug.h"
#include "editors/werkzeugleiste.h"
#include "shell/hilfedatei.h"
#include "shell/hilfepanels.h"
#include "testumgebung.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace klav {
namespace {

// Hands over the length explicitly, so the parser gets a buffer and a size and need not look for a
// terminator.
std::optional<HilfeDatei> zerlege(const std::string& s) {
    return HilfeDatei::Zerlege(s.data(), s.size());
}

TEST(Hilfedatei, PanelsSieheUndIndex) {
    // One input mixes what a well-formed file may contain: a comment line, CRLF beside LF, blanks
    // around a title, blank lines around and inside a text, and panels out of numeric order.
    auto d = zerlege("KLAVARO-HILFE 1\n# Kommentar\n.panel 90 Tasten\n\nStrg+N: Neu\r\n\n"
                     "- F3\n.siehe 4 0\n.panel 4  Allgemeine Hilfe \nText\n.panel 0 Hilfe\nX\n");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Anzahl(), 3u);
    const HilfePanel* t = d->Panel(90);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->titel, "Tasten");
    // The blank line after the panel line and the carriage return are gone, while the blank line
    // between the two paragraphs stays.
    EXPECT_EQ(t->text, "Strg+N: Neu\n\n- F3");
    EXPECT_EQ(t->siehe, (std::vector<int>{4, 0}));
    EXPECT_EQ(d->Panel(4)->titel, "Allgemeine Hilfe");
    EXPECT_EQ(d->Panel(5), nullptr);
    auto index = d->Index();
    ASSERT_EQ(index.size(), 2u); // the help on help is not in the index
    // The index is ordered by number, not by place in the file: 90 comes before 4 in the input and
    // after it here.
    EXPECT_EQ(index[0]->nummer, 4);
    EXPECT_EQ(index[1]->nummer, 90);
}

TEST(Hilfedatei, BeschaedigteDateienWerdenAbgewiesen) {
    // The accepted form is "KLAVARO-HILFE 1", then panels with a unique number up to 65535 and a
    // title. The cases break this in turn: no input, another header number, no panel, text before
    // the first panel, a number that is none, no title, 65536, a number used twice, a letter after
    // a link number and a longer keyword.
    const char* faelle[] = {
        "",
        "KLAVARO-HILFE 2\n.panel 1 a\n",
        "KLAVARO-HILFE 1\n",
        "KLAVARO-HILFE 1\nText vor dem Panel\n.panel 1 a\n",
        "KLAVARO-HILFE 1\n.panel x a\n",
        "KLAVARO-HILFE 1\n.panel 1\n",
        "KLAVARO-HILFE 1\n.panel 65536 a\n",
        "KLAVARO-HILFE 1\n.panel 1 a\n.panel 1 b\n",
        "KLAVARO-HILFE 1\n.panel 1 a\n.siehe 1x\n",
        "KLAVARO-HILFE 1\n.panelx 1 a\n",
    };
    for (const char* f : faelle)
        EXPECT_FALSE(zerlege(f)) << f;
}

TEST(Hilfedatei, AltcodierterTextWirdUtf8) {
    // The literal is split after \xe1 because a hex escape takes in all hex digits that follow, so
    // an "e" right behind it would become part of the escape.
    std::string s = "KLAVARO-HILFE 1\n.panel 1 Gr\x94\xe1"
                    "e\n";
    auto d = zerlege(s);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Panel(1)->titel, "Größe");
}

class HilfedateiLesen : public test::Umgebung {};

TEST_F(HilfedateiLesen, FehlendeUndMitgelieferteDatei) {
    EXPECT_FALSE(HilfeDatei::Lies(pfad("fehlt.hlp")));
    auto d = HilfeDatei::Lies(std::string(KLAV_QUELLEN_DIR) + "/resources/klav.hlp");
    ASSERT_TRUE(d);
    for (int nr : {0, 4, 10, 11, 12, 13, 18, 26, 50, 90}) {
        ASSERT_TRUE(d->Panel(nr)) << nr;
        EXPECT_FALSE(d->Panel(nr)->text.empty()) << nr;
        for (int s : d->Panel(nr)->siehe)
            EXPECT_TRUE(d->Panel(s)) << nr << " -> " << s;
    }
    std::vector<uint8_t> gross(HilfeDatei::MaxGroesse + 1, 'a');
    test::SchreibeDatei(pfad("gross.hlp"), gross);
    EXPECT_FALSE(HilfeDatei::Lies(pfad("gross.hlp")));
}

TEST(Hilfedatei, JedesBenutztePanelStehtInDerMitgeliefertenDatei) {
    auto d = HilfeDatei::Lies(std::string(KLAV_QUELLEN_DIR) + "/resources/klav.hlp");
    ASSERT_TRUE(d);
    for (int nr : hilfepanel::Alle) {
        const HilfePanel* p = d->Panel(nr);
        ASSERT_TRUE(p) << nr;
        EXPECT_FALSE(p->titel.empty()) << nr;
        // size() counts bytes, so an umlaut in UTF-8 counts as two towards the 80.
        EXPECT_GE(p->text.size(), 80u) << nr;
    }
    // Every link leads somewhere, also on the panels only the index reaches.
    std::vector<const HilfePanel*> alle = d->Index();
    // Index() leaves this panel out, so without adding it here its links would go unchecked.
    alle.push_back(d->Panel(HilfeDatei::HilfeZurHilfe));
    for (const HilfePanel* p : alle)
        for (int s : p->siehe)
            EXPECT_TRUE(d->Panel(s)) << p->nummer << " -> " << s;
}

// The quick start shows a piece on two staves with the voice page's own labels.
TEST(Hilfedatei, SchnellstartZeigtZweiNotenzeilen) {
    auto d = HilfeDatei::Lies(std::string(KLAV_QUELLEN_DIR) + "/resources/klav.hlp");
    ASSERT_TRUE(d);
    const HilfePanel* p = d->Panel(hilfepanel::Schnellstart);
    ASSERT_TRUE(p);
    // Labels can carry '~' characters that the running help text does not have, so they are
    // removed before the search.
    auto ohneTilde = [](std::string t) {
        t.erase(std::remove(t.begin(), t.end(), '~'), t.end());
        return t;
    };
    for (int id : {txt::NeuesUntersystem, txt::UntersystemFeld})
        EXPECT_NE(p->text.find(ohneTilde(Text(id))), std::string::npos) << Text(id);
    // "Baßschlüssel" does not contain "Bass", so the second word has to occur on its own.
    for (const char* wort : {"Klavier", "Bass", "Baßschlüssel"})
        EXPECT_NE(p->text.find(wort), std::string::npos) << wort;
    EXPECT_NE(
        d->Panel(hilfepanel::StimmeAllgemein)->text.find(ohneTilde(Text(txt::NeuesUntersystem))),
        std::string::npos);
}

// The graphical editor's page names every tool bar button with each value it can show,
// as its tooltip does, and the key that latches it.
TEST(Hilfedatei, GraphikeditorNenntJedeSchaltflaecheDerWerkzeugleiste) {
    auto d = HilfeDatei::Lies(std::string(KLAV_QUELLEN_DIR) + "/resources/klav.hlp");
    ASSERT_TRUE(d);
    const HilfePanel* p = d->Panel(hilfepanel::Graphikeditor);
    ASSERT_TRUE(p);
    const std::string& text = p->text;
    EXPECT_EQ(text.find("noch nicht zur Verf"), std::string::npos);
    auto steht = [&](const std::string& s) { return text.find(s) != std::string::npos; };

    WERKZEUG w{};
    Werkzeugleiste leiste(w, nullptr, {" "});
    EXPECT_TRUE(steht(Text(txt::WerkzeugAuswahl)));
    int werte = 0;
    for (const PalettenZeile& z : PalettenZeilen()) {
        // A row whose bildKnopf is 0 has its tooltips looked up under knopf instead.
        const int knopf = z.bildKnopf ? z.bildKnopf : z.knopf;
        for (int v = 0; v < z.werte; ++v, ++werte) {
            EXPECT_TRUE(steht(WertTipp(knopf, v))) << knopf << ": " << WertTipp(knopf, v);
            if (!z.bildKnopf) continue;
            // The button's own tooltip for that value: a value without a key of its own
            // names the key that latches the button.
            leiste.Klick(z.knopf);
            // Waehle gets only the value, so the row it belongs to has to come from the Klick
            // before it. Tipp is read last, when the button stands on v.
            leiste.Waehle(v);
            const std::string name = WertName(knopf, v), tipp = leiste.Tipp(knopf);
            ASSERT_EQ(tipp.compare(0, name.size(), name), 0) << tipp;
            const std::string taste = tipp.substr(name.size());
            if (taste.empty()) continue;
            ASSERT_GE(taste.size(), 3u) << tipp;
            // What follows the name is two characters of lead-in, the key and one closing
            // character. A rest such as " (F5)" has size 5, and substr(2, 2) yields "F5". The size
            // check above keeps the subtraction from wrapping round.
            EXPECT_TRUE(steht(taste.substr(2, taste.size() - 3))) << tipp;
        }
    }
    // The sum is 136. The counter sits in the loop header, so values left early by continue are
    // counted too, and a value added to or taken from a palette must be entered here.
    EXPECT_EQ(werte, 7 + 14 + 5 + 4 + 3 + 11 + 36 + 7 + 15 + 8 + 10 + 7 + 3 + 3 + 3);
    for (int knopf : {wcmd::AllaBreve, wcmd::TaktC})
        EXPECT_TRUE(steht(leiste.Tipp(knopf))) << leiste.Tipp(knopf);
    // The kind button's own key, which no value's tooltip shows.
    EXPECT_TRUE(steht("Taste F12"));
}

TEST(Hilfedatei, TabelleOhneDoppelteNummern) {
    std::vector<int> nummern(hilfepanel::Alle.begin(), hilfepanel::Alle.end());
    // adjacent_find sees equal neighbours only, so the numbers are sorted first: 4, 90, 4 becomes
    // 4, 4, 90.
    std::sort(nummern.begin(), nummern.end());
    EXPECT_EQ(std::adjacent_find(nummern.begin(), nummern.end()), nummern.end());
}

} // namespace
} // namespace klav
