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

} // namespace klav
