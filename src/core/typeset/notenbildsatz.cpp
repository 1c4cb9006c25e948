/*
 * Turns a snapshot of a piece into a PDF in memory and maps places in the TeX text or on the page
 * back to the entries they came from. NimmNotenbildAuftrag gathers the input and SetzeNotenbild
 * generates the TeX file, runs the chain and reads the PDF, recording a mark per entry as the
 * generator walks. After a TeX error those marks turn the failing byte into an entry.
 * NotenbildSetzer calls the run on its own thread; its mutex guards the waiting job, the newest
 * number and the two flags, and a run counts as outdated once its number is no longer the newest.
 */
#include "typeset/notenbildsatz.h"

#include "common/importdatei.h"
#include "common/satzverzeichnis.h"
#include "common/texte.h"
#include "common/textids.h"
#include "common/umgebungsdatei.h"
#include "score/kvd.h"
#include "typeset/erzeugenwahl.h"
#include "typeset/texkette.h"
#include "workspace/ausgabe.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <tuple>

namespace klav {

namespace {

constexpr const char* Jobname = "kvnotenbild";
// A PDF beyond this is not read (the 40-page pieces are about 1 MB).
constexpr std::uint64_t PdfGrenze = std::uint64_t{256} << 20;

// A run shows no message box: what the core would tell is kept for the view's status line.
class Sammler : public Oberflaeche {
  public:
    Antwort Nachricht(int, const std::string& text, Symbol, Knoepfe) override {
        texte.push_back(text);
        return Antwort::Ok;
    }
    std::vector<std::string> texte;
};

double Ms(std::chrono::steady_clock::time_point von) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - von)
        .count();
}

// Joins the messages with single spaces, so "a" and "b" give "a b"; an empty list gives an empty
// string.
std::string Verbunden(const std::vector<std::string>& texte) {
    std::string t;
    for (const std::string& s : texte)
        t += (t.empty() ? "" : " ") + s;
    return t;
}

} // namespace

std::string NotenbildVerzeichnis(const VERZEICHNISSE& v) {
    return v.tempDir() + "/notenbild";
}

// The directories are read before the MUSICTEX defaults, which are built from the TeX files
// directory. Both reads report into one collector, whose texts become the run's notes.
std::optional<NotenbildAuftrag> NimmNotenbildAuftrag(KVD& dok) {
    if (!StimmeExistiert(&dok)) return std::nullopt;
    NotenbildAuftrag a;
    Sammler profil;
    HoleIniVerzeichnisse(&profil, a.v);
    a.m = MUSICTEX::Standard(a.v.texFilesDir());
    HoleIniMusicTeX(&profil, a.m);
    a.hinweise = std::move(profil.texte);
    // A missing generated environment file holds what the chain sets anyway; it is written
    // by the explicit commands, never by the view.
    struct stat st {};
    const std::string umgebung = a.m.envFilePath();
    // With the custom environment switched on the file is read even if it is missing, so its
    // absence becomes the run's failure. With it off, a missing file is passed over and umgebung
    // stays empty.
    if (a.m.customEnvOn() != 0 || ::stat(umgebung.c_str(), &st) == 0) {
        Sammler s;
        if (auto eintraege = LeseUmgebung(&s, umgebung))
            a.umgebung = std::move(*eintraege);
        else
            a.fehler = Verbunden(s.texte);
    }
    AUSGABE job = ErzeugenAuftragGanzesStueck(dok, nullptr);
    a.tex = NimmTexAuftrag(job);
    // The generator gets the same directories as the chain, so both work from one reading of the
    // profile.
    a.tex.verzeichnisse = a.v;
    a.tex.anhaengen = false;
    a.tex.partitur = true;
    return a;
}

// Both searches need the marks sorted by stelle. With marks at 100, 100 and 250, byte 180 finds
// 250 as the first later mark, steps back to 100 and returns the first entry there. Byte 99 lies
// before every mark and gives the empty place.
NotenbildStelle StelleVonByte(const std::vector<NotenbildMarke>& marken, std::size_t stelle) {
    // The last column that begins at or before the byte; its first entry.
    auto nach =
        std::upper_bound(marken.begin(), marken.end(), stelle,
                         [](std::size_t s, const NotenbildMarke& m) { return s < m.stelle; });
    if (nach == marken.begin()) return {};
    const std::size_t spalte = std::prev(nach)->stelle;
    auto erste =
        std::lower_bound(marken.begin(), nach, spalte,
                         [](const NotenbildMarke& m, std::size_t s) { return m.stelle < s; });
    return erste->eintrag;
}

std::size_t ZeilenEnde(const std::string& text, long zeile) {
    std::size_t p = 0;
    for (long z = 1; z <= zeile; ++z) {
        const std::size_t nl = text.find('\n', p);
        if (nl == std::string::npos) return text.size();
        if (z == zeile) return nl;
        p = nl + 1;
    }
    return 0;
}

// The number counts only when a colon follows it directly: "x.tex:12: ! ..." gives 12, while
// "x.tex:12 ..." gives 0.
long FehlerZeile(const std::string& fehler) {
    const std::size_t tex = fehler.find(".tex:");
    if (tex == std::string::npos) return 0;
    char* ende = nullptr;
    const long z = std::strtol(fehler.c_str() + tex + 5, &ende, 10);
    return ende && *ende == ':' ? z : 0;
}

std::size_t FehlerByte(const std::string& text, const std::string& fehler,
                       const std::string& texZeilen) {
    const long zeile = FehlerZeile(fehler);
    if (zeile <= 0) return std::string::npos;
    const std::size_t ende = ZeilenEnde(text, zeile);
    const std::size_t anfang = zeile == 1 ? 0 : ZeilenEnde(text, zeile - 1) + 1;
    // Past the last line ZeilenEnde returns the size of the text for the line before too, which
    // puts anfang one beyond ende; the length taken below would then wrap around.
    if (anfang > ende) return ende;
    const std::string marke = "l." + std::to_string(zeile) + " ";
    const std::size_t l = texZeilen.find(marke);
    // Only the first hit is looked at, and it must stand at the start of a line, so that the same
    // characters inside a message are not taken for the context line.
    if (l == std::string::npos || (l > 0 && texZeilen[l - 1] != '\n')) return ende;
    std::string kontext = texZeilen.substr(l + marke.size());
    kontext = kontext.substr(0, kontext.find('\n'));
    // TeX shows the end of a long context after "...".
    const bool gekuerzt = kontext.rfind("...", 0) == 0;
    if (gekuerzt) kontext.erase(0, 3);
    const std::string_view quelle(text.data() + anfang, ende - anfang);
    if (kontext.empty()) return anfang;
    // An uncut context must match from the start of the line. A shortened one has lost its
    // beginning, so its first occurrence anywhere in the line is used.
    if (!gekuerzt) return quelle.rfind(kontext, 0) == 0 ? anfang + kontext.size() : ende;
    const std::size_t p = quelle.find(kontext);
    return p == std::string::npos ? ende : anfang + p + kontext.size();
}

std::string NotenbildFehlerText(const NotenbildErgebnis& e) {
    std::string text = e.fehler;
    if (const long zeile = FehlerZeile(e.fehler); zeile > 0) {
        // Skips the file name and the number: from "x.tex:34: ! Undefined" only "! Undefined" is
        // kept, since the line number goes into the new text.
        const std::size_t rest = e.fehler.find(": ", e.fehler.find(".tex:") + 5);
        text = TextMitZahl(txt::NotenbildFehlerZeile, zeile,
                           rest == std::string::npos ? e.fehler : e.fehler.substr(rest + 2));
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    if (e.stelle.satz < 0) return text;
    return text + " (" + TextMitZahl(txt::NotenbildSatz, e.stelle.satz + 1) + ", " +
           TextMitZahl(txt::NotenbildStimme, e.stelle.stimme + 1) + ", " +
           TextMitZahl(txt::NotenbildEintrag, e.stelle.eintrag + 1) + ")";
}

NotenbildErgebnis SetzeNotenbild(const NotenbildAuftrag& a,
                                 const std::function<bool()>& abbrechen) {
    NotenbildErgebnis e;
    if (!a.fehler.empty()) {
        e.fehler = a.fehler;
        return e;
    }
    // Asks afresh at each call and stores the answer in the result; an empty abbrechen means the
    // run cannot be cancelled.
    auto abgebrochen = [&] {
        e.abgebrochen = abbrechen && abbrechen();
        return e.abgebrochen;
    };
    const std::string wurzel = NotenbildVerzeichnis(a.v);
    std::error_code fehler;
    // The error code form does not throw; whether the directory can be used shows when the job
    // directory is opened in it.
    std::filesystem::create_directories(wurzel, fehler);
    // Removed with everything in it when the run ends, however it ends.
    SatzVerzeichnis job;
    if (!job.Oeffne(wurzel, Jobname, {})) {
        e.fehler = TextMit(txt::SatzVerzeichnisFehler, wurzel);
        return e;
    }
    // The job's own name: TeX finds the TeX directory's files too, and a stale "NAME.mx2"
    // of a piece there would be read in the first pass.
    const std::string& dir = job.verzeichnis();
    // A directory ending in "-7f" gives the name "kvnotenbild-7f", so the file name varies with
    // the directory.
    const std::string name = std::string(Jobname) + "-" + dir.substr(dir.rfind('-') + 1);
    const std::string basis = dir + "/" + name;

    auto t0 = std::chrono::steady_clock::now();
    // Works on a copy, because the job is const and the file, message receiver and callback belong
    // to this run. The callback and ui point at locals of this function, so the copy must not
    // outlive it.
    TexAuftrag tex = a.tex;
    tex.datei = basis + ".tex";
    tex.anhaengen = false;
    Sammler meldungen;
    tex.ui = &meldungen;
    std::vector<NotenbildMarke> marken;
    tex.beiEintrag = [&marken](std::size_t stelle, int s, int v, std::size_t i) {
        marken.push_back({stelle, {s, v, static_cast<long>(i)}});
    };
    tex.stellenMarken = true;
    const bool geschrieben = ErzeugeTeX(tex) == 1;
    e.erzeugenMs = Ms(t0);
    if (!geschrieben) {
        e.fehler = Verbunden(meldungen.texte);
        return e;
    }
    e.hinweise = a.hinweise;
    e.hinweise.insert(e.hinweise.end(), meldungen.texte.begin(), meldungen.texte.end());
    if (abgebrochen()) return e;

    t0 = std::chrono::steady_clock::now();
    TexKettenLauf lauf;
    lauf.abbrechen = abbrechen;
    lauf.umgebung = a.umgebung;
    if (a.vorrat) {
        a.vorrat->SetzeVerzeichnis(wurzel);
        lauf.vorrat = a.vorrat;
    }
    auto schritt = t0;
    int vorher = -1;
    lauf.beiSchritt = [&](int n) {
        // A failed run with the format is run again plain: its steps count once more.
        e.schrittMs[vorher + 1] += Ms(schritt);
        schritt = std::chrono::steady_clock::now();
        vorher = n;
    };
    const TexKettenErgebnis k = SetzeTexDatei(basis, basis + ".pdf", a.v, a.m, lauf);
    e.schrittMs[vorher + 1] += Ms(schritt);
    e.ketteMs = Ms(t0);
    // Asks once more after the chain, so a cancel that came too late to stop a program still
    // discards the result.
    if (k.abgebrochen || abgebrochen()) {
        e.abgebrochen = true;
        return e;
    }
    if (!k.erfolg) {
        e.fehler = k.fehler;
        if (FehlerZeile(k.fehler) > 0) {
            EingabeDatei datei(basis + ".tex");
            std::vector<uint8_t> bytes;
            if (datei.offen() && datei.LiesGanz(bytes)) {
                const std::size_t byte =
                    FehlerByte(std::string(bytes.begin(), bytes.end()), k.fehler, k.texZeilen);
                // The byte TeX read last belongs to the column it stopped in.
                if (byte != std::string::npos && byte > 0)
                    e.stelle = StelleVonByte(marken, byte - 1);
            }
        }
        return e;
    }

    t0 = std::chrono::steady_clock::now();
    EingabeDatei pdf(basis + ".pdf", PdfGrenze);
    if (!pdf.offen() || !pdf.LiesGanz(e.pdf)) {
        // A failed read must not leave part of a PDF in the result.
        e.pdf.clear();
        e.fehler = TextMit(txt::SatzErgebnisFehler, basis + ".pdf");
        return e;
    }
    e.lesenMs = Ms(t0);
    std::set<std::tuple<int, int, long>> schon;
    // The generator may report an entry more than once; only its first report is kept, which
    // preserves the order of the walk.
    for (const NotenbildMarke& m : marken)
        if (schon.insert({m.eintrag.satz, m.eintrag.stimme, m.eintrag.eintrag}).second)
            e.marken.push_back(m.eintrag);
    e.erfolg = true;
    return e;
}

NotenbildStelle StelleBeiPunkt(const std::vector<NotenbildPunkt>& punkte, int seite, double x,
                               double y, double hoehe) {
    // A mark stands at the left of what its entry draws: a point a little right of it is
    // still that entry's, one left of it the entry's before.
    constexpr double Kopf = 0.012;
    NotenbildStelle beste;
    double abstand = 0;
    for (const NotenbildPunkt& p : punkte) {
        if (p.seite != seite) continue;
        // Distance to the left of a mark counts three times: 0.01 left becomes 0.03, 0.01 right
        // becomes 0, and 0.02 right stays 0.02.
        double dx = x - p.x;
        if (dx < 0)
            dx = -dx * 3;
        else if (dx < Kopf)
            dx = 0;
        const double dy = (y - p.y) * hoehe;
        const double d = dx * dx + dy * dy;
        // Squared distances are enough for comparing. On a tie the earlier mark in the list stays.
        if (beste.satz < 0 || d < abstand) {
            beste = p.stelle;
            abstand = d;
        }
    }
    return beste;
}

NotenbildSetzer::NotenbildSetzer(Fertig beiFertig, Lauf lauf)
    : beiFertig_(std::move(beiFertig)), lauf_(std::move(lauf)) {
    // Started in the body, when every member the loop uses has been initialised.
    faden_ = std::thread([this] { schleife(); });
}

// The flag is set under the lock so that the waiting thread cannot miss it. The join also waits
// for a callback in progress, so the object must not be destroyed from within beiFertig.
NotenbildSetzer::~NotenbildSetzer() {
    {
        std::lock_guard<std::mutex> l(m_);
        ende_ = true;
    }
    cv_.notify_all();
    faden_.join();
}

// Job and number change under one lock, so the loop always pairs a job with its own number.
// Raising neueste_ is also what cancels the run in progress.
uint64_t NotenbildSetzer::Starte(NotenbildAuftrag a) {
    uint64_t nummer;
    {
        std::lock_guard<std::mutex> l(m_);
        wartend_ = std::move(a);
        nummer = ++neueste_;
    }
    cv_.notify_all();
    return nummer;
}

bool NotenbildSetzer::Beschaeftigt() const {
    std::lock_guard<std::mutex> l(m_);
    return laeuft_ || wartend_.has_value();
}

// The worker uses the store only while laeuft_ is set, and it needs the mutex to set it, so
// holding the lock here keeps the two apart.
bool NotenbildSetzer::LatexWartet() const {
    std::lock_guard<std::mutex> l(m_);
    return !laeuft_ && vorrat_.Wartet();
}

void NotenbildSetzer::schleife() {
    std::unique_lock<std::mutex> l(m_);
    for (;;) {
        cv_.wait(l, [this] { return ende_ || wartend_.has_value(); });
        if (ende_) return;
        NotenbildAuftrag a = std::move(*wartend_);
        // Moving from the optional leaves it engaged; without the reset the wait would end at once
        // and take an emptied job.
        wartend_.reset();
        a.vorrat = &vorrat_;
        const uint64_t nummer = neueste_;
        laeuft_ = true;
        // The run goes without the lock, because abbrechen takes the same non-recursive mutex and
        // Starte must be able to get in.
        l.unlock();
        // A newer snapshot or the end cancels this one.
        auto abbrechen = [this, nummer] {
            std::lock_guard<std::mutex> g(m_);
            return ende_ || neueste_ != nummer;
        };
        const NotenbildErgebnis e = lauf_(a, abbrechen);
        l.lock();
        laeuft_ = false;
        if (ende_) return;
        // A snapshot may arrive after the run last asked about cancelling. If 4 comes in while 3
        // is finishing, the result of 3 is dropped and the loop takes 4.
        const bool neuer = neueste_ != nummer;
        if (e.abgebrochen || neuer) continue;
        // The callback runs unlocked, so it may call Starte or Beschaeftigt itself. A newer
        // snapshot can still arrive in this gap; the number passed along tells the receiver which
        // run the result belongs to.
        l.unlock();
        if (beiFertig_) beiFertig_(nummer, e);
        l.lock();
    }
}

} // namespace klav
