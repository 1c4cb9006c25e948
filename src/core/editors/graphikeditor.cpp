/*
 * Keeps the state of the graphical score editor: which document, movement and voices are shown,
 * from what time on and at what zoom. Starte attaches it to a document; commands and scrolling
 * then change the state and return a Wirkung that names what the caller has to refresh. Changes
 * reported by the document adjust the same state but go out through melde to the beiAenderung
 * callback. Zeichne turns the state into drawings row by row. Code that changes the number of rows
 * or voices relies on klemmeErsteStimme to bring the top row back into range.
 */
#include "editors/graphikeditor.h"

#include "common/oberflaeche.h"
#include "common/texte.h"
#include "editors/woerter.h"
#include "score/kvd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace klav {

namespace {
// Zooming out stops where a column would be narrower than a pixel on any screen, and
// at the most voices a movement can have.
constexpr int MaxSpalten = 999;
// Together with MaxSpalten this also keeps the values within int16_t, to which Befehl casts them.
constexpr int MaxZeilen = 255;
} // namespace

// The stored settings are read over the defaults, and the result goes through Bereinigt before any
// method calculates with it.
GraphikEditor::GraphikEditor(Oberflaeche* ui) : ui_(ui) {
    einstellungen = GRAPHIKEDIT::Standard();
    HoleIniGraphikEdit(ui_, einstellungen);
    einstellungen = Bereinigt(einstellungen);
    symbole = GRAPHIKSYMBOLE::Standard();
    HoleIniRecord(ui_, symbole);
}

GraphikEditor::~GraphikEditor() {
    abmelden();
}

// The plan store was built on the document, so it goes together with the registration. The
// document pointer itself stays set: a caller that lives on must replace or clear it, as Starte
// and melde do.
void GraphikEditor::abmelden() {
    if (anzeige.target.document) anzeige.target.document->MeldeAb(this);
    plaene_.reset();
}

int GraphikEditor::LadeSymbole() {
    return gemeldet(LadeSymbolDateien(ui_, anzeige.symbols));
}

int GraphikEditor::LadeSymbole(const std::string& verzeichnis) {
    return gemeldet(LadeSymbolDateien(verzeichnis, anzeige.symbols));
}

// Hands the number of loaded files through and warns when it is 0, so that both ways of loading
// report alike.
int GraphikEditor::gemeldet(int geladen) {
    if (!geladen) Melde(ui_, txt::GraphikDateien, Symbol::Warnung, Knoepfe::Ok);
    return geladen;
}

int GraphikEditor::Stimmenzahl() const {
    const KVD* d = anzeige.target.document;
    if (!d) return 0;
    uint8_t n = d->HoleStimmenAnzahl(anzeige.movement);
    // 255 can be a real number of voices, so it counts as "none" only when the movement does not
    // exist.
    return n == 255 && !d->HoleSatz(anzeige.movement) ? 0 : n;
}

void GraphikEditor::Starte(const EditorZiel& ziel) {
    // Must run before the target is overwritten; afterwards abmelden would address the new
    // document, and the old one would keep its registration of this editor.
    abmelden();
    anzeige.target = ziel;
    anzeige.movement = ziel.movement;
    anzeige.voice = ziel.voice;
    anzeige.firstVoice = ziel.voice;
    // Needs the new document and movement, because the limit comes from Stimmenzahl.
    klemmeErsteStimme();
    anzeige.scrollWhole = anzeige.scrollTicks = 0;
    baueWoerter();
    // Another voice of the same movement keeps the tool bar and its tool.
    const bool neu = !leiste || werkzeug.document != ziel.document ||
                     werkzeug.movement != static_cast<uint16_t>(ziel.movement);
    // neu was worked out by comparing with the old movement and document, so these two assignments
    // have to follow it.
    werkzeug.movement = static_cast<uint16_t>(ziel.movement);
    werkzeug.document = ziel.document;
    if (neu)
        leiste = std::make_unique<Werkzeugleiste>(werkzeug, ui_, woerter, [this] {
            // beiZeiger is looked up when the tool changes, so it may be set after the tool bar
            // was built.
            if (beiZeiger) beiZeiger();
        });
    // Without a document there is neither a plan store nor a registration, and Plan returns null.
    if (ziel.document) {
        plaene_ = std::make_unique<PlanSpeicher>(*ziel.document);
        ziel.document->MeldeAn(this);
    }
}

void GraphikEditor::ZeigeStimme(int v) {
    anzeige.firstVoice = v;
    klemmeErsteStimme();
}

// The last row shows at most the last voice: with 10 voices and 3 rows the highest first voice is
// 7. With 2 voices and 3 rows the limit is -1, so the test against 0 has to come second.
void GraphikEditor::klemmeErsteStimme() {
    int hoechste = Stimmenzahl() - einstellungen.visibleVoices();
    if (anzeige.firstVoice > hoechste) anzeige.firstVoice = hoechste;
    if (anzeige.firstVoice < 0) anzeige.firstVoice = 0;
}

void GraphikEditor::baueWoerter() {
    const KVD* d = anzeige.target.document;
    const SATZ* s = d ? d->HoleSatz(anzeige.movement) : nullptr;
    woerter = WortListe(s ? s->noteText : std::nullopt);
}

// Saves the settings, then lets go of the document. With the pointer cleared, the destructor has
// nothing left to unregister. The tool bar is destroyed before the word list it was built with.
void GraphikEditor::Schliesse() {
    SchreibeIniGraphikEdit(ui_, einstellungen);
    SchreibeIniRecord(ui_, symbole);
    if (KVD* d = anzeige.target.document) {
        d->MeldeAb(this);
        d->SetzeSatzOffen(anzeige.movement, false);
    }
    plaene_.reset();
    anzeige.target.document = nullptr;
    leiste.reset();
    woerter.clear();
}

void GraphikEditor::SetzeLinks(long gesamt) {
    const long schritt = ZeilenSchritt(einstellungen);
    // The integer division rounds down to a multiple of the line step: with a step of 24 ticks,
    // 100 becomes 96.
    setzeZeit(gesamt / schritt * schritt);
}

void GraphikEditor::setzeZeit(long gesamt) {
    Zeitpunkt t = AusTicks(gesamt);
    anzeige.scrollWhole = t.ganze;
    anzeige.scrollTicks = t.ticks;
}

// The cases calculate without regard to the range; klemmeErsteStimme corrects the result
// afterwards. A page is the number of visible voices.
Wirkung GraphikEditor::RolleVertikal(Rollen art, int wert) {
    int v = anzeige.firstVoice;
    switch (art) {
    case Rollen::ZeileZurueck:
        --v;
        break;
    case Rollen::ZeileVor:
        ++v;
        break;
    case Rollen::SeiteZurueck:
        v -= einstellungen.visibleVoices();
        break;
    case Rollen::SeiteVor:
        v += einstellungen.visibleVoices();
        break;
    case Rollen::Ziehen:
    case Rollen::Position:
        v = wert;
        break;
    }
    anzeige.firstVoice = v;
    klemmeErsteStimme();
    Wirkung w;
    w.vertikal = w.zeichnen = true;
    return w;
}

Wirkung GraphikEditor::RolleHorizontal(Rollen art, int wert) {
    long t = links().gesamt();
    switch (art) {
    case Rollen::ZeileZurueck:
        t -= ZeilenSchritt(einstellungen);
        break;
    case Rollen::ZeileVor:
        t += ZeilenSchritt(einstellungen);
        break;
    case Rollen::SeiteZurueck:
        t -= SeitenSchritt(einstellungen);
        break;
    case Rollen::SeiteVor:
        t += SeitenSchritt(einstellungen);
        break;
    case Rollen::Ziehen:
    case Rollen::Position: {
        // The inverse of HorizontalerBalken: the bar spans scrollWhole + 25 whole notes, and both
        // must use the same span. Example: with scrollWhole 15 the span is 40, so a quarter of the
        // bar stands for whole note 10.
        double r = static_cast<double>(wert) * static_cast<double>(anzeige.scrollWhole + 25) /
                   ZeitBalkenEnde;
        double ganz = std::floor(r);
        long schritt = ZeilenSchritt(einstellungen);
        // The rest of the whole note is rounded down to the line step. With r = 10.3 and a step of
        // 24, 115 ticks become 96, and t is 10 * 384 + 96 = 3936.
        long ticks = static_cast<long>((r - ganz) * TicksProGanze) / schritt * schritt;
        t = static_cast<long>(ganz) * TicksProGanze + ticks;
        break;
    }
    }
    setzeZeit(t);
    Wirkung w;
    // While the thumb is dragged the bar is not set again; its span depends on scrollWhole and
    // would shift under the pointer.
    w.horizontal = art != Rollen::Ziehen;
    w.zeichnen = true;
    return w;
}

// Cases that end with break go on to klemmeErsteStimme, since the number of rows may have changed;
// the others return directly. An id that matches nothing gives an empty Wirkung.
Wirkung GraphikEditor::Befehl(int id) {
    GRAPHIKEDIT& g = einstellungen;
    Wirkung w;
    // The upper limits are applied here and in spalten; the cases themselves look after the lower
    // end.
    auto zeilen = [&](int v) { g.setVisibleVoices(static_cast<int16_t>(std::min(v, MaxZeilen))); };
    auto spalten = [&](int z) { g.setColumns(static_cast<int16_t>(std::min(z, MaxSpalten))); };
    auto vertikal = [&] { w.zeichnen = w.vertikal = true; };
    auto horizontal = [&] { w.zeichnen = w.horizontal = true; };
    const int v = g.visibleVoices(), z = g.columns();
    switch (id) {
    case 1:
    case 2:
        w.schliessen = true;
        return w;
    case gcmd::OptimalBeide:
        zeilen(3);
        spalten(25);
        vertikal();
        horizontal();
        break;
    case gcmd::GroesserBeide:
        if (v > 1) zeilen(v - 1);
        // Starting from 25 columns, repeated use gives 16, 7 and then 3, where it stays.
        spalten(z > 9 ? z - 9 : 3);
        vertikal();
        horizontal();
        break;
    case gcmd::KleinerBeide:
        zeilen(v + 1);
        spalten(z + 9);
        vertikal();
        horizontal();
        break;
    case gcmd::OptimalVertikal:
        zeilen(3);
        vertikal();
        break;
    case gcmd::GroesserVertikal:
        if (v > 1) zeilen(v - 1);
        vertikal();
        break;
    case gcmd::KleinerVertikal:
        zeilen(v + 1);
        vertikal();
        break;
    case gcmd::OptimalHorizontal:
        spalten(25);
        horizontal();
        break;
    case gcmd::VielGroesser:
        spalten(z > 9 ? z - 9 : 3);
        horizontal();
        break;
    case gcmd::WenigGroesser:
        if (z > 3) spalten(z - 3);
        horizontal();
        break;
    case gcmd::WenigKleiner:
        spalten(z + 3);
        horizontal();
        break;
    case gcmd::VielKleiner:
        spalten(z + 9);
        horizontal();
        break;
    case gcmd::Mauszeiger:
        g.setChangePointer(!g.changePointer());
        w.zeiger = true;
        return w;
    case gcmd::Triolen:
        g.setTriplets(!g.triplets());
        // The title names the triplets, so it has to be set again along with the drawing.
        w.zeichnen = w.titel = true;
        return w;
    case gcmd::Hilfslinien:
        g.setHelperLines(!g.helperLines());
        w.zeichnen = true;
        return w;
    case gcmd::SymboleAusDateien:
        symbole.setAusDateien(!symbole.ausDateien());
        w.zeichnen = true;
        return w;
    case gcmd::AutoAbstaende:
        g.setAutoSpacing(!g.autoSpacing());
        return w;
    case gcmd::AutoTaktstriche:
        g.setAutoBarLines(!g.autoBarLines());
        return w;
    case gcmd::JederTon:
        g.setLyricsEveryNote(!g.lyricsEveryNote());
        return w;
    case gcmd::Hilfe:
        w.hilfe = true;
        return w;
    case gcmd::Links:
        return RolleHorizontal(Rollen::ZeileZurueck);
    case gcmd::Rechts:
        return RolleHorizontal(Rollen::ZeileVor);
    case gcmd::Hoch:
        return RolleVertikal(Rollen::ZeileZurueck);
    case gcmd::Runter:
        return RolleVertikal(Rollen::ZeileVor);
    case gcmd::SeiteLinks:
        return RolleHorizontal(Rollen::SeiteZurueck);
    case gcmd::SeiteRechts:
        return RolleHorizontal(Rollen::SeiteVor);
    default:
        if (id >= gcmd::ErsterFilter && id <= gcmd::LetzterFilter) {
            int i = id - gcmd::ErsterFilter;
            g.setShow(i, !g.show(i));
            w.zeichnen = true;
        } else if (id >= gcmd::JederSchlag && id <= gcmd::JederVierteSchlag) {
            // The beat step is the distance of the id from JederTon; Haken calculates it the same
            // way, and the two must agree. Choosing the active step again switches the beats off,
            // while another step replaces it and switches them on.
            int j = id - gcmd::JederTon;
            if (g.lyricsBeat() && g.lyricsBeatStep() == j) {
                g.setLyricsBeat(0);
            } else {
                g.setLyricsBeatStep(static_cast<int16_t>(j));
                g.setLyricsBeat(1);
            }
        } else if (id > gcmd::Raster && id <= gcmd::Raster + 128 &&
                   std::find(std::begin(RasterWerte), std::end(RasterWerte), id - gcmd::Raster) !=
                       std::end(RasterWerte)) {
            g.setRaster(static_cast<uint16_t>(id - gcmd::Raster));
            // Must be read after setRaster, as the step follows from the settings. The left edge
            // is then rounded down to the new step, so that it lies on the new grid.
            long schritt = ZeilenSchritt(g);
            setzeZeit(links().gesamt() / schritt * schritt);
            horizontal();
            w.titel = true;
        } else if (id >= gcmd::ErsteWerkzeugTaste && id <= gcmd::LetzteWerkzeugTaste &&
                   id != 11524) {
            w.werkzeug = true;
            // Without a tool bar the command is still reported as a tool command, but nothing is
            // selected and the pointer stays.
            if (leiste) {
                leiste->Befehl(id);
                w.zeiger = true;
            }
        }
        return w;
    }
    klemmeErsteStimme();
    return w;
}

// The counterpart of Befehl for menu check marks. Ids not listed are compared with the current
// raster, so among the raster commands just the one in use is checked.
bool GraphikEditor::Haken(int id) const {
    const GRAPHIKEDIT& g = einstellungen;
    if (id >= gcmd::ErsterFilter && id <= gcmd::LetzterFilter)
        return g.show(id - gcmd::ErsterFilter) != 0;
    if (id >= gcmd::JederSchlag && id <= gcmd::JederVierteSchlag)
        return g.lyricsBeat() && g.lyricsBeatStep() == id - gcmd::JederTon;
    switch (id) {
    case gcmd::Mauszeiger:
        return g.changePointer() != 0;
    case gcmd::Triolen:
        return g.triplets() != 0;
    case gcmd::Hilfslinien:
        return g.helperLines() != 0;
    case gcmd::SymboleAusDateien:
        return symbole.ausDateien() != 0;
    case gcmd::AutoAbstaende:
        return g.autoSpacing() != 0;
    case gcmd::AutoTaktstriche:
        return g.autoBarLines() != 0;
    case gcmd::JederTon:
        return g.lyricsEveryNote() != 0;
    default:
        return id == gcmd::Raster + g.raster();
    }
}

bool GraphikEditor::Aktiv(int id) const {
    switch (id) {
    case gcmd::Triolen:
        // Matches SetzeFensterTitel, which switches triplets off at this raster.
        return einstellungen.raster() != 128;
    case gcmd::GroesserVertikal:
        return einstellungen.visibleVoices() > 1;
    case gcmd::WenigGroesser:
        return einstellungen.columns() > 3;
    case gcmd::VielGroesser:
        return einstellungen.columns() > 9;
    default:
        return true;
    }
}

std::string GraphikEditor::SetzeFensterTitel() {
    // Building the title also changes a setting: triplets do not stay on at raster 128. The raster
    // command therefore asks for a new title as well.
    if (einstellungen.raster() == 128) einstellungen.setTriplets(0);
    const KVD* d = anzeige.target.document;
    const SATZ* s = d ? d->HoleSatz(anzeige.movement) : nullptr;
    const bool triolen = einstellungen.triplets() != 0;
    char puffer[512];
    // The format comes from the string table, so its text must take a string, an int, a character
    // and a string, in this order. A title that is too long is cut to the buffer.
    std::snprintf(puffer, sizeof puffer, Text(txt::GraphikTitel), s ? s->title().c_str() : "",
                  static_cast<int>(einstellungen.raster()), triolen ? ',' : ' ',
                  triolen ? Text(txt::GraphikTriolen) : "");
    return puffer;
}

Rollbalken GraphikEditor::VertikalerBalken() const {
    int n = Stimmenzahl(), v = einstellungen.visibleVoices();
    // When all voices fit, the range is empty and the page fills the bar. Otherwise the highest
    // position n - v is the same limit as in klemmeErsteStimme.
    if (v >= n) return {0, 0, 0, 1, 1};
    return {0, n - v, anzeige.firstVoice, v, n};
}

Rollbalken GraphikEditor::HorizontalerBalken() const {
    const GRAPHIKEDIT& g = einstellungen;
    // The bar does not depend on the length of the voices: it reaches 25 whole notes beyond the
    // one at the left edge, so there is room to scroll on.
    const double spanne = static_cast<double>(anzeige.scrollWhole) + 25;
    double links = static_cast<double>(anzeige.scrollWhole) +
                   static_cast<double>(anzeige.scrollTicks) / TicksProGanze;
    // The visible time in whole notes: 25 columns at raster 16 are 1.5625. With triplets a column
    // is a third as long, which leaves about 0.52.
    double sichtbar = static_cast<double>(g.columns()) / g.raster();
    if (g.triplets()) sichtbar /= 3;
    Rollbalken b;
    b.max = ZeitBalkenEnde;
    b.pos = static_cast<int>(links * ZeitBalkenEnde / spanne);
    b.sichtbar = static_cast<int>(sichtbar * ZeitBalkenEnde / spanne);
    b.gesamt = ZeitBalkenEnde;
    return b;
}

void GraphikEditor::SetzeGroesse(int breite, int hoehe) {
    breite_ = breite;
    hoehe_ = hoehe;
}

const SatzPlan* GraphikEditor::Plan() const {
    return plaene_ ? plaene_->Plan(anzeige.movement) : nullptr;
}

void GraphikEditor::Zeichne(Zeichnungen& aus, int yVon, int yBis) const {
    const Flaeche f = flaeche();
    const KVD* d = anzeige.target.document;
    const SatzPlan* plan = Plan();
    for (int k = 0; k < f.zeilen; ++k) {
        Zeile z = ZeilenLage(f, k);
        // y grows upwards: row 0 begins at the full height, and each further row begins where the
        // one above it ends. Rows wholly outside yVon to yBis are skipped.
        int oben = k == 0 ? f.hoehe : ZeilenLage(f, k - 1).unten;
        if (oben <= yVon || z.unten > yBis) continue;
        ZeilenInhalt inhalt;
        int v = anzeige.firstVoice + k;
        // Rows beyond the last voice get no voice, but ZeichneStimme still runs for them with an
        // empty inhalt.
        const STIMME* st = d && v < Stimmenzahl() ? d->HoleStimme(anzeige.movement, v) : nullptr;
        if (st) {
            inhalt.noten = &st->noten;
            inhalt.name = st->name();
            inhalt.links = links().gesamt();
            inhalt.woerter = &woerter;
            // The plan may be missing or hold fewer voices than the movement; the row is then
            // passed on without one.
            if (plan && static_cast<std::size_t>(v) < plan->stimmen.size())
                inhalt.plan = &plan->stimmen[static_cast<std::size_t>(v)];
        }
        ZeichneStimme(aus, f, k, inhalt, einstellungen);
    }
}

// For Weg the editor detaches and clears its document first, so that the callback already finds it
// without one.
void GraphikEditor::melde(Anlass a) {
    if (a == Anlass::Weg) {
        abmelden();
        anzeige.target.document = nullptr;
    }
    if (beiAenderung) beiAenderung(a);
}

void GraphikEditor::SatzEingefuegt(uint8_t s) {
    // Insertion at or before the shown movement moves it up by one: with movement 2 shown and one
    // inserted at 2, the number becomes 3.
    if (s <= anzeige.movement) ++anzeige.movement;
    anzeige.target.movement = anzeige.movement;
}

void GraphikEditor::SatzEntfernt(uint8_t s) {
    // The shown movement itself is gone, so the editor lets go of the document; an earlier one
    // removed just lowers the number.
    if (s == anzeige.movement) return melde(Anlass::Weg);
    if (s < anzeige.movement) --anzeige.movement;
    anzeige.target.movement = anzeige.movement;
}

// A voice inserted before the first one shown keeps that voice in the top row; one
// deleted at or before it starts the rows at the first voice again.
void GraphikEditor::StimmeEingefuegt(uint8_t s, uint8_t v) {
    if (s != anzeige.movement) return;
    if (v <= anzeige.firstVoice) ++anzeige.firstVoice;
    klemmeErsteStimme();
    melde(Anlass::Zeichnen);
}

void GraphikEditor::StimmeEntfernt(uint8_t s, uint8_t v) {
    if (s != anzeige.movement) return;
    // Stimmenzahl asks the document, so this notice must come after the voice was taken out. With
    // no voice left there is nothing to show.
    if (Stimmenzahl() == 0) return melde(Anlass::Weg);
    if (anzeige.firstVoice >= v) anzeige.firstVoice = 0;
    klemmeErsteStimme();
    melde(Anlass::Zeichnen);
}

void GraphikEditor::NotenGeaendert(uint8_t s, uint8_t) {
    if (s == anzeige.movement) melde(Anlass::Zeichnen);
}

void GraphikEditor::NameGeaendert(uint8_t s, int) {
    if (s == anzeige.movement) melde(Anlass::Zeichnen);
}

void GraphikEditor::EinstellungGeaendert(int s, int) {
    // A negative s concerns the shown movement whatever its number. The word list is rebuilt
    // before the callback, so that a redraw finds the current words.
    if (s < 0 || s == anzeige.movement) {
        baueWoerter();
        melde(Anlass::Zeichnen);
    }
}

void GraphikEditor::DokumentGeschlossen() {
    // The document must still exist at this point, because abmelden calls it once more to
    // unregister.
    melde(Anlass::Weg);
}

} // namespace klav
