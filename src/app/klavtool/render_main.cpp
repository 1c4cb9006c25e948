// klavtool-render: "klavtool render" in a program of its own, the only one that loads
// the GUI libraries.
#include "lauf.h"
#include "render.h"

#include <cstring>

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "render") != 0) return 2;
    return klav::KlavtoolLauf(argc, argv, klav::Zeichne);
}
