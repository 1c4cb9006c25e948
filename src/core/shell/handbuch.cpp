/*
 * Builds one HTML page from the help library: first a linked list of titles, then a section per
 * panel in the same index order. Titles and text are escaped before they reach the page, and the
 * plain text is turned into paragraphs and lists line by line. List entries and headings share the
 * anchor "p" plus the panel number.
 */
#include "shell/handbuch.h"

#include "common/texte.h"

#include <sstream>

namespace klav {

namespace {

// Works character by character, so entities added here are not escaped again. Quotes stay as they
// are: the result fits element content, not attribute values.
std::string html(const std::string& text) {
    std::string aus;
    for (char c : text) {
        if (c == '&')
            aus += "&amp;";
        else if (c == '<')
            aus += "&lt;";
        else if (c == '>')
            aus += "&gt;";
        else
            aus += c;
    }
    return aus;
}

// Paragraphs are separated by empty lines; lines starting with "- " are list items.
void absaetze(std::ostream& aus, const std::string& text) {
    std::istringstream ein(text);
    std::string zeile;
    bool liste = false, absatz = false;
    // At most one of the two flags is set, since each branch below closes the other kind of block
    // before opening its own.
    auto schliesse = [&] {
        if (absatz) aus << "</p>\n";
        if (liste) aus << "</ul>\n";
        absatz = liste = false;
    };
    while (std::getline(ein, zeile)) {
        if (zeile.empty()) {
            schliesse();
        } else if (zeile.rfind("- ", 0) == 0) {
            if (absatz) schliesse();
            if (!liste) aus << "<ul>\n";
            liste = true;
            aus << "<li>" << html(zeile.substr(2)) << "</li>\n";
        } else {
            if (liste) schliesse();
            aus << (absatz ? "\n" : "<p>") << html(zeile);
            absatz = true;
        }
    }
    // Text that does not end in an empty line still has its last block open here.
    schliesse();
}

} // namespace

std::string HandbuchHtml(const HilfeDatei& hilfe) {
    const std::string titel = html(Text(txt::HandbuchTitel));
    std::ostringstream aus;
    aus << "<!DOCTYPE html>\n<html lang=\"de\">\n<head><meta charset=\"utf-8\"><title>" << titel
        << "</title></head>\n<body>\n<h1>" << titel << "</h1>\n<ul>\n";
    const auto index = hilfe.Index();
    for (const HilfePanel* p : index)
        aus << "<li><a href=\"#p" << p->nummer << "\">" << html(p->titel) << "</a></li>\n";
    aus << "</ul>\n";
    for (const HilfePanel* p : index) {
        aus << "<h2 id=\"p" << p->nummer << "\">" << html(p->titel) << "</h2>\n";
        absaetze(aus, p->text);
        if (!p->siehe.empty()) {
            aus << "<p>";
            // Zerlege does not check that a related panel exists, so a number without a panel is
            // skipped here.
            for (int n : p->siehe)
                if (const HilfePanel* s = hilfe.Panel(n))
                    aus << "<a href=\"#p" << n << "\">" << html(s->titel) << "</a> ";
            aus << "</p>\n";
        }
    }
    aus << "</body>\n</html>\n";
    return aus.str();
}

} // namespace klav
