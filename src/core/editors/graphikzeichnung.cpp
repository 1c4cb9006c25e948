/*
 * Turns one voice of a movement into a list of drawing records for one row of the editor.
 * ZeichneStimme lays down background, grid and staff, takes the clef, key and open slur at the
 * left edge from ZustandAmRand, then walks the entries from there until one starts beyond the
 * right edge. Maler converts an entry into records, using its current colour and remembering where
 * a slur began. Entries of one moment are pushed apart by the widths from Vorlauf;
 * VerschobenerKopf repeats that walk to find a note head at a pixel, so changes to spacing, clef
 * tracking or filters must fit both.
 */
#include "editors/graphikzeichnung.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace klav {

LinkerRand ZustandAmRand(const std::vector<NOTE>& noten, const StimmenPlan& plan, long links) {
    LinkerRand r;
    // The voice's head: clef and key of its first three entries, wherever they stand.
    for (std::size_t i = 0; i < noten.size() && i < 3; ++i) {
        // A later clef among the three replaces an earlier one. This is what counts when the
        // voice's first change lies after the edge.
        if (noten[i].kind() == ArtSchluessel) r.clefType = noten[i].clefType();
        if (noten[i].kind() == ArtTonart) r.key = noten[i].keyAccidentals();
    }
    // The plan counts in its own finer unit, so the edge is converted from ticks before any
    // comparison.
    const Zeit rand = static_cast<Zeit>(links) * (ZeitProGanze / TicksProGanze);
    // The last change at or before the edge overrides it.
    if (const Schluesselstand s = plan.SchluesselBei(rand);
        !plan.schluessel.empty() && s.zeit <= rand)
        r.clefType = s.typ;
    if (const Tonartstand s = plan.TonartBei(rand); !plan.tonarten.empty() && s.zeit <= rand)
        r.key = s.vorzeichen;
    // Open while the last slur mark at or before the edge begins one.
    const auto marke = std::upper_bound(plan.bogenmarken.begin(), plan.bogenmarken.end(), rand,
                                        [&](Zeit t, uint32_t i) { return t < plan.beginn[i]; });
    // The search returns the first mark after the edge, so the one before it decides. It relies on
    // the marks being sorted by their start.
    if (marke != plan.bogenmarken.begin()) r.bogenOffen = noten[*(marke - 1)].slur() == 0;
    // Past the last entry this index reaches the end of the list, so the callers' loops do not run
    // and einsatz keeps its default.
    r.erster = plan.EintragBei(rand);
    if (r.erster < noten.size()) r.einsatz = ZeitTicks(plan.beginn[r.erster]);
    return r;
}

// The pixels an entry takes from those following it at the same moment. Entries hidden by their
// filter take none, so the notes close up.
double Vorlauf(const NOTE& n, const GRAPHIKEDIT& g, double c) {
    switch (n.kind()) {
    case ArtSchluessel:
        return g.show(1) ? c : 0;
    case ArtTonart: {
        const int k = n.keyAccidentals();
        if (!g.show(2) || k == 0) return 0;
        const double w = TonartAbstand(k, c);
        // Signs start w / 2 apart and the last gets a full w. With c = 40, three sharps have w =
        // 20 and take 20 * 2 / 2 + 20 = 40 pixels. Above seven the count stops at six gaps, as
        // only seven signs are drawn.
        return w * (std::abs(k) > 7 ? 6 : std::abs(k) - 1) / 2 + w;
    }
    case ArtTakt:
        if (!g.show(3)) return 0;
        return n.meterNum() >= TaktC || n.meterDen() >= TaktC ? 3 * c / 4 : c / 2;
    default:
        return 0;
    }
}

// Finds a note head that a clef, key or meter at its moment has moved off its grid place, and
// returns that moment, or -1 when none is hit. A plan whose length does not match the notes also
// gives -1, since its indices would not fit.
Zeit VerschobenerKopf(const std::vector<NOTE>& noten, const StimmenPlan& plan, const Flaeche& f,
                      const GRAPHIKEDIT& g, long links, int x, int p) {
    if (plan.beginn.size() != noten.size()) return -1;
    const double c = f.spaltenBreite();
    const LinkerRand r = ZustandAmRand(noten, plan, links);
    unsigned clefType = r.clefType;
    Zeit moment = -1;
    double vorlauf = 0;
    for (std::size_t i = r.erster; i < noten.size(); ++i) {
        const NOTE& n = noten[i];
        if (plan.beginn[i] != moment) {
            moment = plan.beginn[i];
            vorlauf = 0;
        }
        // A hidden clef is passed over in the drawing too, so the positions compared here match
        // the picture.
        if (n.kind() == ArtSchluessel && g.show(1)) clefType = n.clefType();
        const double x0 = EintragX(g, ZeitTicks(moment), links) * f.breite + vorlauf;
        if (x0 > f.breite) break;
        // The head lies in the right half of the note's column.
        if (n.istTon() && vorlauf > 0 && x >= x0 + c / 2 && x < x0 + c &&
            TonPosition(clefType, n.kind(), n.octave()) == p)
            return moment;
        vorlauf += Vorlauf(n, g, c);
    }
    return -1;
}

namespace {

// The drawing of one row: its geometry, the list it adds to and the current colour.
struct Maler {
    // Both references must outlive the Maler; c is computed from f and therefore has to be
    // declared after it.
    Zeichnungen& aus;
    const Flaeche& f;
    Zeile z;
    Farbe farbe = Farbe::Schwarz;
    double c = f.spaltenBreite();
    // Where the open slur began (pixels); -1 while none is open in this row.
    double bogenAnfang = -1;

    // Adds the record the other methods build on. They change its kind and extra fields through
    // aus.back() directly afterwards, so nothing may be added in between.
    void flaeche(int x0, int y0, int x1, int y1, Farbe fb) {
        Zeichnung d;
        d.art = Zeichnung::Art::Flaeche;
        d.farbe = fb;
        d.x0 = x0;
        d.y0 = y0;
        d.x1 = x1;
        d.y1 = y1;
        aus.push_back(std::move(d));
    }
    void linie(Zeichnung::Art art, int x0, int y0, int x1, int y1, Farbe fb) {
        flaeche(x0, y0, x1, y1, fb);
        aus.back().art = art;
    }
    void text(int x, int y, std::string t, int groesse = 0) {
        flaeche(x, y, x, y, farbe);
        aus.back().art = Zeichnung::Art::Text;
        aus.back().text = std::move(t);
        aus.back().groesse = groesse;
    }
    // Texts nearly two staff positions high: readable at every zoom, and no higher than
    // a line of the window's default text, so that words keep clear of each other.
    int textGroesse() const { return std::clamp(static_cast<int>(1.8 * z.hoehe / 30), 7, 10); }
    // Slurs and ties lie under the staff, where the slur marks of the symbol file stood:
    // from the head of the note that opens one to the head of the note that ends it,
    // or from and to the row's time edges.
    double kopfMitte(double x) const { return x * f.breite + 0.73 * c; }
    void bogen(double xa, double xb) {
        const int y = PositionY(z, 7);
        const double laenge = xb - xa;
        flaeche(static_cast<int>(xa), y, static_cast<int>(xb), y, farbe);
        aus.back().art = Zeichnung::Art::Bogen;
        // The depth is two staff positions or a quarter of the length, whichever is less, and at
        // least 1. In a row of 300 pixels a slur of 40 pixels gets 10, not 20.
        aus.back().bauch =
            std::max(1, static_cast<int>(std::min(y - PositionY(z, 5) + 0.0, laenge / 4)));
    }
    // ZeichneSymbol
    void symbol(int blatt, int zelle, double x, double p, double breite) {
        SymbolKasten k = SymbolLage(f, z, blatt, zelle, x, p, breite);
        // A sheet without a slot adds no record, so aus.back() may be touched only after this
        // test.
        if (k.slot < 0) return;
        flaeche(k.x0, k.y0, k.x1, k.y1, farbe);
        aus.back().art = Zeichnung::Art::Symbol;
        aus.back().slot = k.slot;
        aus.back().zelle = k.zelle;
    }
    // Turns a pixel distance into a fraction of the width, so that it can be added to an x.
    double px(double pixel) const { return pixel / f.breite; }

    void schluessel(unsigned clefType, double x) {
        symbol(1, SchluesselZelle(clefType), x, SchluesselPosition(clefType), c);
    }
    void tonart(int k, double x, unsigned clefType) {
        if (k == 0) return;
        double w = TonartAbstand(k, c);
        std::vector<int> pos = TonartPositionen(k, clefType);
        // The pictures are 1.8 w wide but only w / 2 apart, so their boxes overlap.
        for (std::size_t i = 0; i < pos.size(); ++i)
            symbol(2, k > 0 ? 0 : 1, x + px(w * static_cast<double>(i) / 2), pos[i], 1.8 * w);
    }
    void note(const NOTE& n, double x, unsigned clefType, const std::array<int, 7>& tabelle,
              bool& bogenOffen) {
        NotenBild b = NotenZelle(n.duration(), n.dots());
        if (n.istTon()) {
            int p = TonPosition(clefType, n.kind(), n.octave());
            // An accidental is drawn where the note differs from the key, a natural included: f
            // with 0 under one sharp gets cell 2. Earlier accidentals are not remembered, so each
            // note is compared with the key alone. The kind may index the table only because
            // istTon held.
            if (tabelle[n.kind()] != n.accidental()) {
                int zelle = VorzeichenZelle(n.accidental());
                if (zelle >= 0) symbol(2, zelle, x, VorzeichenPosition(zelle, p), c);
            }
            // Heads stand half a column right of the entry's x, leaving the left half to the
            // accidental. VerschobenerKopf tests the same half.
            double xn = x + px(c / 2);
            if (b.zelle >= 0) symbol(3 + b.variante, b.zelle, xn, p, c);
            for (int q : Hilfslinien(p)) {
                Streifen s = Hilfslinie(z, q);
                flaeche(static_cast<int>(xn * f.breite - c / 4), s.unten,
                        static_cast<int>(xn * f.breite + c / 2), s.oben, farbe);
            }
            // Value 5 has no picture and the cells close the gap: 4 uses cell 4, 6 uses cell 5.
            unsigned d = n.dynamic();
            if (d <= 4 || (d >= 6 && d <= 10))
                symbol(12, static_cast<int>(d <= 4 ? d : d - 1), x + px(c / 5), 0, c);
            if (n.ornament() >= 1 && n.ornament() <= 35)
                symbol(13, static_cast<int>(n.ornament()) - 1, x + px(2 * c / 5), p, c);
        } else if (b.zelle >= 0) {
            symbol(7 + b.variante, b.zelle, x + px(c / 2), 10.5, c);
        }
        // Rests reach this as well, so a slur may begin or end on one. A second beginning replaces
        // the start of the first.
        if (n.slur() == 0) {
            bogenAnfang = kopfMitte(x);
            bogenOffen = true;
        } else if (n.slur() == 2) {
            const double ende = kopfMitte(x);
            bogen(bogenOffen && bogenAnfang >= 0 ? bogenAnfang
                  : bogenOffen                   ? GitterX(f, 2)
                                                 : ende - c / 2,
                  ende);
            bogenAnfang = -1;
            bogenOffen = false;
        }
    }
    void takt(const NOTE& n, double x) {
        unsigned z1 = n.meterNum(), z2 = n.meterDen();
        if (z1 == TaktAllaBreve || z2 == TaktAllaBreve) return symbol(14, 0, x, 13, c);
        if (z1 == TaktC || z2 == TaktC) return symbol(14, 1, x, 13, c);
        // Each number nearly fills the four positions above its baseline, as far as the
        // room of the meter (half a column) lets its digits (about 0.8 as wide as high).
        const int xp = static_cast<int>(x * f.breite);
        // The longer number sets the size for both, so that they match.
        const std::size_t stellen = std::max(std::to_string(z1).size(), std::to_string(z2).size());
        // In a row of 300 pixels with c = 40, 12/8 gets min(36, 18 / 1.6) = 11 pixels; the floor
        // is 5.
        const int hoehe =
            std::max(5, static_cast<int>(std::min(3.6 * z.hoehe / 30, 0.45 * c / (0.8 * stellen))));
        text(xp, TaktZaehlerY(z), std::to_string(z1), hoehe);
        aus.back().ziffern = true;
        text(xp, TaktNennerY(z), std::to_string(z2), hoehe);
        aus.back().ziffern = true;
    }
    void tempo(const NOTE& n, double x) {
        NotenBild b = NotenZelle(n.tempoUnit(), 0);
        // Never narrower than its cell's proportions, so that a narrow column does not
        // squeeze the note to a dot; the text stays right of its head.
        const double breite = std::max(c / 2, 5.0 / 30 * z.hoehe / 2);
        if (b.zelle >= 0) symbol(16, b.zelle, x, 25, breite);
        text(static_cast<int>(x * f.breite + std::max(c / 3, 0.45 * breite)), TempoY(z),
             "= " + std::to_string(n.tempoBpm()), textGroesse());
    }
    void liedtext(const NOTE& n, double x, const std::vector<std::string>& woerter) {
        std::string t = LiedtextText(n, woerter);
        if (t.empty()) return;
        // Starts level with the heads. The shift for alignment depends on the text's measured
        // extent, so it is not applied here; place and alignment travel in the record instead.
        text(static_cast<int>(x * f.breite + c / 2), LiedtextY(z, n.lyricPlace()), std::move(t),
             textGroesse());
        aus.back().aufUnterkante = n.lyricPlace() != 1 && n.lyricPlace() != 2;
        aus.back().lyricPlace = static_cast<uint8_t>(n.lyricPlace());
        aus.back().lyricAlign = static_cast<uint8_t>(n.lyricAlign());
    }
};

// Stands in for a missing word list. With its single blank word LiedtextText falls back to index 0
// for larger indices, and the static object keeps the returned reference valid.
const std::vector<std::string>& keineWoerter() {
    static const std::vector<std::string> w{" "};
    return w;
}

} // namespace

void ZeichneStimme(Zeichnungen& aus, const Flaeche& f, int k, const ZeilenInhalt& inhalt,
                   const GRAPHIKEDIT& g) {
    Maler m{aus, f, ZeilenLage(f, k)};
    const Zeile& z = m.z;
    // The upper edge is the bottom of the row above, not this row's own rounded top, so
    // neighbouring rows meet without a gap; row 0 reaches the window's top.
    const int oben = k == 0 ? f.hoehe : ZeilenLage(f, k - 1).unten;
    const int rechts = f.breite - 1;
    m.flaeche(0, z.unten, rechts, oben - 1, Farbe::Weiss);
    // A row without a voice stays a plain white area.
    if (!inhalt.noten) return;

    const bool punktiert = g.autoSpacing() != 0;
    for (int i = 2; i < f.spalten; ++i) {
        bool dunkel = GitterDunkel(g, i);
        Farbe fb = punktiert ? (dunkel ? Farbe::Braun : Farbe::Cyan)
                             : (dunkel ? Farbe::Dunkelgruen : Farbe::Gruen);
        int x = GitterX(f, i);
        m.linie(punktiert ? Zeichnung::Art::Punktiert : Zeichnung::Art::Linie, x, z.unten, x,
                oben - 1, fb);
    }
    for (double y : {54.5, 64.5, 74.5, 84.5, 94.5}) {
        Streifen s = Notenlinie(z, y);
        m.flaeche(0, s.unten, rechts, s.oben, Farbe::Schwarz);
    }
    if (g.helperLines())
        for (int y : {105, 115, 125, 135, 45, 35, 25, 15}) {
            int yp = z.unten + static_cast<int>(z.hoehe * y / 150);
            m.linie(Zeichnung::Art::Linie, 0, yp, rechts, yp, Farbe::Hellgrau);
        }
    m.text(0, z.unten, inhalt.name);
    aus.back().aufUnterkante = true;

    const std::vector<NOTE>& noten = *inhalt.noten;
    const std::vector<std::string>& woerter = inhalt.woerter ? *inhalt.woerter : keineWoerter();
    StimmenPlan eigener;
    const StimmenPlan* plan = inhalt.plan;
    // A missing plan, or one of another length, is replaced by one made here; eigener lives to the
    // end of the function, so the pointer stays valid.
    if (!plan || plan->beginn.size() != noten.size()) {
        PlaneStimme(noten, eigener);
        plan = &eigener;
    }
    LinkerRand r = ZustandAmRand(noten, *plan, inhalt.links);
    // The clef and key at the edge are drawn whatever the filters say, and in black, as the colour
    // has not been changed yet.
    m.schluessel(r.clefType, 0);
    m.tonart(r.key, 1.0 / f.spalten, r.clefType);
    std::array<int, 7> tabelle = TonartTabelle(r.key);
    unsigned clefType = r.clefType;
    bool bogenOffen = r.bogenOffen;

    Zeit moment = -1;
    double vorlauf = 0;
    bool ende = true;
    for (std::size_t i = r.erster; i < noten.size(); ++i) {
        const NOTE& n = noten[i];
        double x = EintragX(g, ZeitTicks(plan->beginn[i]), inhalt.links);
        // Tested on the time alone, before the side shift. Stopping here relies on later entries
        // not starting earlier. With raster 16 and 15 columns, entries more than 13 * 24 = 312
        // ticks after the edge are out.
        if (x > 1) {
            ende = false;
            break;
        }
        // Entries of one moment stand side by side, the notes after them.
        if (plan->beginn[i] != moment) {
            moment = plan->beginn[i];
            vorlauf = 0;
        }
        x += m.px(vorlauf);
        // Grows only after x was shifted, so an entry's own width moves those after it and not
        // itself.
        vorlauf += Vorlauf(n, g, m.c);
        const unsigned art = n.kind();
        if (art > ArtLiedtext) continue;
        // Notes and rests share field 0; the other kinds map in order, from clef 1 to lyrics 6.
        // The kinds and the show fields must therefore keep the same order.
        const int filter = art <= ArtPause ? 0 : static_cast<int>(art) - ArtSchluessel + 1;
        // A hidden clef or key leaves clefType and tabelle alone, so the notes are still placed by
        // the last one taken over.
        if (!g.show(filter)) continue;
        switch (art) {
        case ArtSchluessel:
            clefType = n.clefType();
            m.farbe = Farbe::Dunkelblau;
            m.schluessel(clefType, x);
            break;
        case ArtTonart:
            tabelle = TonartTabelle(n.keyAccidentals());
            m.farbe = Farbe::Braun;
            m.tonart(n.keyAccidentals(), x, clefType);
            break;
        case ArtTakt:
            m.farbe = Farbe::Pink;
            m.takt(n, x);
            break;
        case ArtTaktstrich:
            m.farbe = n.barType() == 0 || n.barType() == 9 ? Farbe::Dunkelcyan : Farbe::Schwarz;
            // Types 7 and 8 stand at position 25, above the staff; types beyond 9 draw nothing.
            if (n.barType() <= 9)
                m.symbol(15, static_cast<int>(n.barType()), x,
                         n.barType() == 7 || n.barType() == 8 ? 25 : 11, 3 * m.c / 4);
            break;
        case ArtTempo:
            m.farbe = Farbe::Dunkelpink;
            m.tempo(n, x);
            break;
        case ArtLiedtext:
            m.farbe = Farbe::Blau;
            m.liedtext(n, x, woerter);
            break;
        default:
            m.farbe = Farbe::Schwarz;
            m.note(n, x, clefType, tabelle, bogenOffen);
            break;
        }
    }
    // A slur still open runs on beyond the right edge, or, past the voice's end, ends
    // at its last note.
    if (bogenOffen && m.bogenAnfang >= 0) {
        m.farbe = Farbe::Schwarz;
        m.bogen(m.bogenAnfang, ende ? m.bogenAnfang + m.c / 2 : rechts);
    } else if (bogenOffen && r.bogenOffen && !ende) {
        m.farbe = Farbe::Schwarz;
        // Here the slur was open at the left edge and no mark in view touched it, so it spans the
        // whole time grid.
        m.bogen(GitterX(f, 2), rechts);
    }
}

} // namespace klav
