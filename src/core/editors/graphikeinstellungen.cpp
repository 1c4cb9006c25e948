/*
 * Supplies the default settings of the graphical editor and brings a stored record into the ranges
 * its calculations need.
 */
#include "editors/graphikeinstellungen.h"

#include <cstdlib>

namespace klav {

GRAPHIKEDIT GRAPHIKEDIT::Standard() {
    GRAPHIKEDIT g;
    g.setRaster(8);
    g.setVisibleVoices(1);
    g.setColumns(15);
    g.setHelperLines(1);
    for (int i = 0; i < 7; ++i)
        g.setShow(i, 1);
    g.setChangePointer(1);
    g.setAutoSpacing(1);
    g.setAutoBarLines(1);
    return g;
}

GRAPHIKEDIT Bereinigt(GRAPHIKEDIT g) {
    // The strict comparison keeps the smaller of two equally near values: a stored 6 becomes 4,
    // not 8.
    uint16_t naechster = RasterWerte[0];
    for (uint16_t r : RasterWerte)
        if (std::abs(r - g.raster()) < std::abs(naechster - g.raster())) naechster = r;
    g.setRaster(naechster);
    if (g.visibleVoices() < 1) g.setVisibleVoices(1);
    if (g.columns() < 3) g.setColumns(3);
    if (g.raster() == 128) g.setTriplets(0);
    return g;
}

} // namespace klav
