// klavtool render: the client area of the graphical editor as a PNG picture.
#pragma once

namespace klav {

class Konsole;

// argv[1] is "render". 0 on success, 1 when loading or writing failed, 2 for a
// wrong call.
int Zeichne(int argc, char** argv, Konsole& konsole);

} // namespace klav
