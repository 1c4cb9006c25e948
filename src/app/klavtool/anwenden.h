// klavtool apply: the score tools on a document from the command line.
#pragma once

namespace klav {

class Konsole;

// argv[1] is "apply". 0 on success, 1 when a tool or the save failed (the message is
// on standard error), 2 for a wrong call.
int Anwenden(int argc, char** argv, Konsole& konsole);

} // namespace klav
