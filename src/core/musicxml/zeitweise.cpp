/*
 * Builds a partwise tree beside the timewise one and then removes the old root. Parts are matched
 * across measures by their id and stand in the order of their first appearance; a document without
 * a timewise root stays untouched.
 */
#include "musicxml/zeitweise.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace klav {

void ZeitweiseZuTeilweise(pugi::xml_document& doc) {
    pugi::xml_node alt = doc.child("score-timewise");
    if (!alt) return;
    pugi::xml_node neu = doc.insert_child_after("score-partwise", alt);
    for (pugi::xml_attribute a : alt.attributes())
        neu.append_attribute(a.name()) = a.value();
    std::vector<std::string> reihe;
    std::map<std::string, pugi::xml_node> teile;
    for (pugi::xml_node k : alt.children()) {
        if (std::strcmp(k.name(), "measure") != 0) {
            neu.append_copy(k);
            continue;
        }
        for (pugi::xml_node p : k.children("part")) {
            const std::string id = p.attribute("id").value();
            // A new id yields an empty node, and as this is a reference, assigning to it below
            // also fills the map.
            pugi::xml_node& teil = teile[id];
            if (!teil) {
                teil = neu.append_child("part");
                teil.append_attribute("id") = id.c_str();
                reihe.push_back(id);
            }
            pugi::xml_node takt = teil.append_child("measure");
            for (pugi::xml_attribute a : k.attributes())
                takt.append_attribute(a.name()) = a.value();
            for (pugi::xml_node inhalt : p.children())
                takt.append_copy(inhalt);
        }
    }
    // Only now, since the loops above read from the old tree while copying.
    doc.remove_child(alt);
}

} // namespace klav
