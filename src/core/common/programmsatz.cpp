/*
 * Supplies the default record of the external sequencer and maps the five session ids to the text
 * ids of their labels.
 */
#include "common/programmsatz.h"

#include "common/textids.h"

namespace klav {

PROG_PAR PROG_PAR::StandardRTMidi() {
    PROG_PAR p;
    p.setSupportsType2(1);
    p.setProgramPath("/usr/bin/rosegarden");
    p.setSessionType(txt::SitzungPresentationManager);
    return p;
}

// An id outside the five options gives 0, not a label.
int SitzungsText(int32_t sitzung) {
    switch (sitzung) {
    case 321:
        return txt::SitzungText321;
    case 322:
        return txt::SitzungText322;
    case 323:
        return txt::SitzungText323;
    case 324:
        return txt::SitzungText324;
    case 327:
        return txt::SitzungText327;
    default:
        return 0;
    }
}

} // namespace klav
