// What klavtool refuses to write, through the real program: an output that is one of
// the call's inputs (under any name, also with --force), one file named as two outputs,
// and an existing output without --force. A refusal exits with 1 and its message and
// leaves every file as it was.
#include "common/texte.h"
#include "common/textids.h"
#include "programmlauf.h"
#include "score/vorgaben.h"
#include "testumgebung.h"
#include "unabhaengiger_schreiber.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <unistd.h>

namespace klav {
namespace {

namespace fs = std::filesystem;

class KlavtoolZiele : public test::Umgebung {
  protected:
    void SetUp() override {
        test::Umgebung::SetUp();
        // b.kvd: two movements with voices, so musicxml writes two files.
        test::SchreibeDatei(pfad("b.kvd"), test::Schreibe(test::Beispiel()));
        test::SchreibeDatei(pfad("a-2.kvd"), test::Schreibe(test::Beispiel()));
        test::SchreibeDatei(pfad("t.tex"), test::Schreibe(test::Beispiel()));
        test::SchreibeDatei(pfad("v.BAK"), test::Schreibe(test::Beispiel()));
        test::SchreibeDatei(pfad("x.mid"), {'M', 'T', 'h', 'd'});
        for (const char* alt :
             {"v.kvd", "vorhanden.mid", "vorhanden.kvd", "vorhanden.png", "vorhanden.wav",
              "vorhanden.pdf", "vorhanden.tex", "y-2.musicxml", "x.KVD"})
            test::SchreibeDatei(pfad(alt), {'a', 'l', 't'});
        fs::create_symlink(pfad("b.kvd"), pfad("verweis.mid"));
        fs::create_hard_link(pfad("b.kvd"), pfad("hart.musicxml"));
        fs::create_symlink(pfad("fehlt.ziel"), pfad("ins-leere.mid"));
        // The profile's first use sets it up; from then on reading it changes nothing.
        HoleIniVorgaben(&ui);
    }

    // Every file under the test directory (the profile included): its bytes, or where
    // a link points.
    std::map<std::string, std::string> bestand() const {
        std::map<std::string, std::string> b;
        for (const auto& e : fs::recursive_directory_iterator(basis)) {
            const std::string name = e.path().string();
            if (e.is_symlink())
                b[name] = "-> " + fs::read_symlink(e.path()).string();
            else if (e.is_regular_file()) {
                const auto bytes = test::LiesDatei(name);
                b[name] = std::string(bytes.begin(), bytes.end());
            } else
                b[name] = "dir";
        }
        return b;
    }

    // The names whose content, kind or presence differs.
    static std::vector<std::string> unterschiede(const std::map<std::string, std::string>& a,
                                                 const std::map<std::string, std::string>& b) {
        std::vector<std::string> namen;
        for (const auto& [name, inhalt] : a)
            if (!b.count(name) || b.at(name) != inhalt) namen.push_back(name);
        for (const auto& [name, inhalt] : b)
            if (!a.count(name)) namen.push_back(name);
        return namen;
    }

    // "@" stands for the test directory.
    std::string mitPfad(std::string text) const {
        for (auto p = text.find('@'); p != std::string::npos; p = text.find('@', p))
            text.replace(p, 1, basis + "/");
        return text;
    }
};

struct Verweigerung {
    const char* aufruf;
    int text;
    const char* genannt; // the file the message names
};

TEST_F(KlavtoolZiele, VerweigerungenAendernKeineDatei) {
    const Verweigerung faelle[] = {
        // The input as output: always, --force or not, by name, link or second link.
        {"midi @b.kvd -o @b.kvd", txt::AusgabeIstEingabe, "b.kvd"},
        {"midi @b.kvd -o @b.kvd --force", txt::AusgabeIstEingabe, "b.kvd"},
        {"midi @b.kvd --force -o @verweis.mid", txt::AusgabeIstEingabe, "verweis.mid"},
        {"musicxml @b.kvd -o @b.kvd --force", txt::AusgabeIstEingabe, "b.kvd"},
        {"musicxml @b.kvd -o @hart.musicxml --force", txt::AusgabeIstEingabe, "hart.musicxml"},
        // The second movement's file would be the input.
        {"musicxml @a-2.kvd -o @a.kvd --force", txt::AusgabeIstEingabe, "a-2.kvd"},
        {"play @b.kvd -o @b.kvd --force", txt::AusgabeIstEingabe, "b.kvd"},
        {"convert @b.kvd @b.kvd --force", txt::AusgabeIstEingabe, "b.kvd"},
        // A replacing save would move the old file onto the input's name.
        {"convert @v.BAK @v.kvd --force", txt::AusgabeIstEingabe, "v.BAK"},
        {"apply @b.kvd -o @b.kvd --bars --force", txt::AusgabeIstEingabe, "b.kvd"},
        {"import-midi @x.mid -o @x.mid --force", txt::AusgabeIstEingabe, "x.mid"},
        {"import-v1 @b.kvd -o @b.kvd --force", txt::AusgabeIstEingabe, "b.kvd"},
        {"tex @t.tex -o @t --force", txt::AusgabeIstEingabe, "t.tex"},
        {"tex @t.tex -o @t --append", txt::AusgabeIstEingabe, "t.tex"},
        {"typeset @b.kvd -o @b.kvd --force", txt::AusgabeIstEingabe, "b.kvd"},
        // One file as two outputs.
        {"apply @b.kvd -o @neu.kvd --split c1 --higher --split-out @./neu.kvd", txt::AusgabeDoppelt,
         "./neu.kvd"},
        // Existing outputs without --force; nothing else of the call is written either.
        {"midi @b.kvd -o @vorhanden.mid", txt::AusgabeVorhanden, "vorhanden.mid"},
        {"midi @b.kvd -o @ins-leere.mid", txt::AusgabeVorhanden, "ins-leere.mid"},
        {"musicxml @b.kvd -o @y.musicxml", txt::AusgabeVorhanden, "y-2.musicxml"},
        {"play @b.kvd -o @vorhanden.wav", txt::AusgabeVorhanden, "vorhanden.wav"},
        {"convert @b.kvd @vorhanden.kvd", txt::AusgabeVorhanden, "vorhanden.kvd"},
        {"apply @b.kvd -o @neu.kvd --split c1 --lower --split-out @vorhanden.kvd",
         txt::AusgabeVorhanden, "vorhanden.kvd"},
        {"import-midi @x.mid", txt::AusgabeVorhanden, "x.KVD"},
        {"import-v1 @b.kvd -o @vorhanden.kvd", txt::AusgabeVorhanden, "vorhanden.kvd"},
        {"tex @b.kvd -o @vorhanden", txt::AusgabeVorhanden, "vorhanden.tex"},
        {"typeset @b.kvd -o @vorhanden.pdf", txt::AusgabeVorhanden, "vorhanden.pdf"},
#ifdef KLAV_MIT_RENDER
        {"render @b.kvd -o @b.kvd --force", txt::AusgabeIstEingabe, "b.kvd"},
        {"render @b.kvd -o @vorhanden.png", txt::AusgabeVorhanden, "vorhanden.png"},
#endif
    };
    for (const Verweigerung& f : faelle) {
        const auto vorher = bestand();
        const test::KlavtoolLauf l = test::Klavtool(mitPfad(f.aufruf));
        EXPECT_EQ(l.status, 1) << f.aufruf << "\n" << l.fehler;
        EXPECT_EQ(l.fehler, "klavtool: " + TextMit(f.text, pfad(f.genannt)) + "\n") << f.aufruf;
        EXPECT_EQ(unterschiede(vorher, bestand()), std::vector<std::string>{}) << f.aufruf;
    }
}

// --force replaces what is there, for each kind of output; a replaced document keeps
// its old content as the backup, as the editor's save does.
TEST_F(KlavtoolZiele, MitForceWirdErsetzt) {
    const struct {
        const char* aufruf;
        std::vector<const char*> ziele;
    } faelle[] = {
        {"midi @b.kvd -o @vorhanden.mid --force", {"vorhanden.mid"}},
        {"musicxml @b.kvd --force -o @y.musicxml", {"y.musicxml", "y-2.musicxml"}},
        {"convert @b.kvd @vorhanden.kvd --force", {"vorhanden.kvd"}},
        {"tex @b.kvd -o @vorhanden --force", {"vorhanden.tex"}},
#ifdef KLAV_MIT_RENDER
        {"render @b.kvd -o @vorhanden.png --force", {"vorhanden.png"}},
#endif
    };
    test::SchreibeDatei(pfad("y.musicxml"), {'a', 'l', 't'});
    for (const auto& f : faelle) {
        const test::KlavtoolLauf l = test::Klavtool(mitPfad(f.aufruf));
        EXPECT_EQ(l.status, 0) << f.aufruf << "\n" << l.fehler;
        for (const char* z : f.ziele) {
            const auto inhalt = test::LiesDatei(pfad(z));
            EXPECT_GT(inhalt.size(), 3u) << f.aufruf << ": " << z;
        }
    }
    EXPECT_EQ(test::LiesDatei(pfad("vorhanden.kvd")), test::LiesDatei(pfad("b.kvd")));
    EXPECT_EQ(test::LiesDatei(pfad("vorhanden.BAK")), (std::vector<uint8_t>{'a', 'l', 't'}));
}

// Without -o, tex writes the piece's working file in the TeX directory, again at
// every call, as the editor does.
TEST_F(KlavtoolZiele, DieArbeitsdateiImTexVerzeichnisWirdErneuert) {
    for (int mal = 0; mal < 2; ++mal) {
        const test::KlavtoolLauf l = test::Klavtool(mitPfad("tex @b.kvd"));
        EXPECT_EQ(l.status, 0) << mal << "\n" << l.fehler;
    }
}

} // namespace
} // namespace klav
