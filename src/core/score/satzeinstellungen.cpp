/*
 * Fills the default settings records, setting just the fields that get a chosen value.
 */
#include "score/satzeinstellungen.h"

namespace klav {

LAYOUT LAYOUT::Standard() {
    LAYOUT l;
    l.setPaperOptions("a4paper");
    l.setDocumentClass("article");
    l.setPageStyle("plain");
    l.setFontSizeIndex(2);
    l.setBarNumberInterval(5);
    return l;
}

SYSTEME SYSTEME::Standard() {
    SYSTEME s;
    s.setPrintNames(1);
    s.setIndent(15);
    s.setSystemCount(1);
    s.setMusicSize(20);
    // All six slots are filled although systemCount is 1, so a raised count finds usable values.
    for (int i = 0; i < 6; ++i) {
        s.setStaffCount(i, 1);
        s.setSizePercent(i, 100);
    }
    return s;
}

} // namespace klav
