// What every klavtool program does around its command: the heap, the console, the
// profile, and the rule that a run that showed a message did not succeed.
#pragma once

namespace klav {

class Konsole;

using KlavtoolBefehl = int (*)(int argc, char** argv, Konsole& konsole);

// argv[1] is the command. A command that reads the profile gets it opened first; one
// that cannot be used (damaged, locked) stops the run with 1 before anything is
// written with settings that are not the user's.
int KlavtoolLauf(int argc, char** argv, KlavtoolBefehl befehl);

} // namespace klav
