// Which files a klavtool call may write. Every name is checked before anything is
// written: an output is never one of the call's inputs (the same file under any name),
// no file is named as two outputs, and an existing output is replaced only with --force.
#pragma once

#include <string>
#include <vector>

namespace klav {

class Konsole;

class Ziele {
  public:
    void Eingabe(const std::string& datei);
    // A file the call writes under a name of its command line (given or derived).
    void Ausgabe(const std::string& datei);
    // A document saved there, with the backup a replacing save makes beside it.
    void KvdAusgabe(const Konsole& konsole, const std::string& datei);
    // A file the call writes as part of its work (the TeX file of typeset, the file
    // tex --append adds to): it may exist, but it is never an input.
    void Nebenbei(const std::string& datei);
    // False after the message about the first name that may not be written.
    bool Pruefe(Konsole& konsole) const;

  private:
    std::vector<std::string> eingaben_;
    struct Ziel {
        std::string datei;
        bool neu; // must not exist without --force
    };
    std::vector<Ziel> ziele_;
};

// Takes every "--force" out of the arguments; true when there was one.
bool NimmErsetzen(int& argc, char** argv);

} // namespace klav
