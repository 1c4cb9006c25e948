/*
 * Checks how paths are shortened for the status line and where notices end up. A recording surface
 * keeps status lines and message ids apart, so a test can tell which way a notice took. HOME has
 * to be set before a path is shown, because the shortening depends on it.
 */
#include "common/oberflaeche.h"
#include "common/statuszeile.h"
#include "common/textids.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace klav {

namespace {

class Statuszeile : public Oberflaeche {
  public:
    Antwort Nachricht(int id, const std::string&, Symbol, Knoepfe) override {
        ids.push_back(id);
        return Antwort::Ok;
    }
    void ZeigeStatus(const std::string& text) override { zeilen.push_back(text); }
    std::vector<int> ids;
    std::vector<std::string> zeilen;
};

// HOME for one test, restored afterwards.
class Heim {
  public:
    explicit Heim(const char* pfad) {
        // Copied at once, since the setenv below may invalidate the pointer.
        if (const char* h = std::getenv("HOME")) alt_ = h;
        setenv("HOME", pfad, 1);
    }
    ~Heim() { setenv("HOME", alt_.c_str(), 1); }

  private:
    std::string alt_;
};

} // namespace

TEST(Statuszeile, PfadeUnterDemHeimMitTilde) {
    // The trailing slash must not matter for the match.
    Heim heim("/home/anna/");
    struct Fall {
        const char* pfad;
        const char* gezeigt;
    };
    // The home directory matches only as a whole path component, so a longer neighbouring name
    // stays unshortened.
    for (const Fall& f :
         {Fall{"/home/anna/Klavaro/TEX/Entchen.tex", "~/Klavaro/TEX/Entchen.tex"},
          Fall{"/home/anna", "~"}, Fall{"/home/annabel/x.tex", "/home/annabel/x.tex"},
          Fall{"/tmp/x.mid", "/tmp/x.mid"}, Fall{"", ""}})
        EXPECT_EQ(AnzeigePfad(f.pfad), f.gezeigt) << f.pfad;
}

TEST(Statuszeile, GeschriebenUndNichtVerfuegbar) {
    Heim heim("/home/anna");
    Statuszeile ui;
    MeldeGeschrieben(&ui, txt::TexGeschrieben, "/home/anna/Klavaro/TEX/Entchen.tex");
    // Without a surface the call does nothing visible; the single line below comes from the first
    // call.
    MeldeGeschrieben(nullptr, txt::TexGeschrieben, "/tmp/ohne.tex");
    ASSERT_EQ(ui.zeilen.size(), 1u);
    EXPECT_EQ(ui.zeilen[0], "TeX-Datei geschrieben: ~/Klavaro/TEX/Entchen.tex");
    NichtVerfuegbar(&ui);
    EXPECT_EQ(ui.ids, std::vector<int>{txt::NochNichtVerfuegbar});
}

} // namespace klav
