/*
 * Finds the alteration a key signature gives a step, and decides from the bar's running state
 * whether a sign is printed.
 */
#include "analysis/vorzeichenstand.h"

namespace klav {

int PlanTonartAlteration(int n, int s) {
    static const int kreuze[7] = {3, 0, 4, 1, 5, 2, 6};
    static const int bes[7] = {6, 2, 5, 1, 4, 0, 3};
    const int anzahl = n > 0 ? (n < 7 ? n : 7) : (-n < 7 ? -n : 7);
    // With n = 2 only steps 3 and 0 match and give 1; step 4 gives 0.
    for (int k = 0; k < anzahl; ++k)
        if ((n > 0 ? kreuze[k] : bes[k]) == s) return n > 0 ? 1 : -1;
    return 0;
}

bool PlanVorzeichenDrucken(int a, int& imTakt, int tonart, int vorher) {
    const int angenommen = imTakt != PlanKeineAlteration ? imTakt : tonart;
    const bool drucken = a != angenommen || (imTakt == PlanKeineAlteration &&
                                             vorher != PlanKeineAlteration && vorher != a);
    if (drucken) imTakt = a;
    return drucken;
}

} // namespace klav
