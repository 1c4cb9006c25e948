// A TeX run in a directory of its own: the programs start there with copies of their
// inputs, so whatever a document makes TeX write (\openout) stays inside it, never in the
// TeX directory with the environment file and kv_musix.sty. The outputs wanted are put in
// place afterwards by the atomic writer's rule.
#pragma once

#include <string>
#include <vector>

namespace klav {

// What a step of the chain reads of the earlier ones, and what it leaves for the user and
// the later steps beside the TeX file (the PDF goes to its own target).
extern const std::vector<std::string> SatzEingaben;
extern const std::vector<std::string> SatzAusgaben;

class SatzVerzeichnis {
  public:
    SatzVerzeichnis() = default;
    // Removes the directory with everything still in it.
    ~SatzVerzeichnis();
    SatzVerzeichnis(const SatzVerzeichnis&) = delete;
    SatzVerzeichnis& operator=(const SatzVerzeichnis&) = delete;

    // Makes a hidden directory in dir for the TeX file dir/name + ".tex" and copies the
    // files name + each of endungen that exist into it, under the job's name. False with
    // errno when the directory or a copy could not be made.
    bool Oeffne(const std::string& dir, const std::string& name,
                const std::vector<std::string>& endungen);

    // The same in the empty directory job made beforehand (for a program already waiting
    // there), which this object then owns and removes.
    bool OeffneIn(const std::string& job, const std::string& dir, const std::string& name,
                  const std::vector<std::string>& endungen);

    const std::string& verzeichnis() const { return job_; }
    // The name the programs are given: the document's when TeX reads it as a plain file
    // name on its command line, else a working name.
    const std::string& name() const { return arbeit_; }
    // The job's file name + endung.
    std::string datei(const std::string& endung) const;
    // A program's message with the document's name in place of the working name.
    std::string zurueck(std::string text) const;

    // Puts the job's file name + endung in place as ziel (default: the TeX directory's
    // file of the document). True when there was nothing to put; false with errno when it
    // could not be written, the old file then stays.
    bool Uebernimm(const std::string& endung, const std::string& ziel = {}) const;
    // Every one of SatzAusgaben; false with errno when one could not be written.
    bool UebernimmAusgaben() const;

  private:
    std::string dir_, dokument_, arbeit_, job_;
};

// Writes the content of the file quelle as ziel (links followed) through the atomic writer:
// complete or not at all. False with errno.
bool BringeAnSeinenPlatz(const std::string& quelle, const std::string& ziel);

} // namespace klav
