/*
 * Takes paths and texts apart and joins them by string operations alone, without consulting the
 * file system. NameVon relies on the split in Trenne_Pfad, and ErsetzePlatzhalter appends where
 * ErsetzeNurPlatzhalter found nothing to replace.
 */
#include "common/pfad.h"

#include <algorithm>
#include <utility>

namespace klav {

void Trenne_Pfad(std::string& pfad, std::string* name) {
    auto letzter = pfad.rfind('/');
    // Without a slash the whole string is the name and the directory becomes empty.
    std::size_t schnitt = letzter == std::string::npos ? 0 : letzter + 1;
    // The whole name: started programs must find the file it names.
    std::string teil = pfad.substr(schnitt);
    // "/a/b" leaves "/a", but "/b" keeps its slash and leaves "/".
    if (letzter != std::string::npos && letzter != 0) schnitt = letzter;
    pfad.resize(schnitt);
    // Last, so a caller may pass the path itself as the name buffer.
    if (name) *name = std::move(teil);
}

std::string NameVon(std::string pfad) {
    std::string name;
    Trenne_Pfad(pfad, &name);
    return name;
}

void Verbinde_Pfad(std::string& pfad, const std::string& name) {
    // An empty directory gets no slash, which would turn a relative name into an absolute one.
    if (!pfad.empty() && pfad.back() != '/') pfad += '/';
    pfad += name;
}

void Trenne_Extension(std::string& pfad, std::string* extension) {
    auto letzter = pfad.rfind('/');
    auto punkt = pfad.rfind('.');
    // A dot before the last slash belongs to a directory, so "/a.b/c" has no extension. A leading
    // dot does count: ".x" becomes an empty name with extension "x".
    bool hatExtension =
        punkt != std::string::npos && (letzter == std::string::npos || punkt > letzter);
    if (!hatExtension) {
        if (extension) extension->clear();
        return;
    }
    if (extension) *extension = pfad.substr(punkt + 1, 255);
    pfad.resize(punkt);
}

void Teilstring(std::string& ziel, const std::string& quelle, std::size_t start,
                std::size_t maximum) {
    // substr throws for a start past the end; here the result is empty instead.
    if (start >= quelle.size()) {
        ziel.clear();
        return;
    }
    ziel = quelle.substr(start, std::min(quelle.size() - start, maximum));
}

int ErsetzeNurPlatzhalter(const std::string& platzhalter, std::string& text,
                          const std::string& ersatz) {
    // find would match an empty placeholder at position 0 and the replacement would be inserted
    // there.
    if (platzhalter.empty()) return 0;
    auto p = text.find(platzhalter);
    if (p == std::string::npos) return 0;
    text.replace(p, platzhalter.size(), ersatz);
    return 1;
}

void ErsetzePlatzhalter(const std::string& platzhalter, std::string& text,
                        const std::string& ersatz) {
    if (!ErsetzeNurPlatzhalter(platzhalter, text, ersatz)) text += " " + ersatz;
}

void Loesche_Leerzeichen(std::string& text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
}

void ErsetzeLeerzeichen(std::string& text) {
    std::replace(text.begin(), text.end(), ' ', '_');
}

} // namespace klav
