// klavtool tex and klavtool typeset: the MusiXTeX file of a document, and its PDF.
#pragma once

namespace klav {

class Konsole;

// tex FILE.KVD [-o BASE] [--parts] [--uniform] [--append]
int KlavtoolTex(int argc, char** argv, Konsole& konsole);
// typeset FILE.KVD [-o OUT.pdf]
int KlavtoolTypeset(int argc, char** argv, Konsole& konsole);

} // namespace klav
