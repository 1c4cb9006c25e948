// Writing a file so that a failure, a full disk or a killed process never costs the
// file that was there: the new content goes to a hidden temporary file beside the
// target and takes the target's name only when it is completely on disk.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace klav {

// The steps that can fail, named so tests can make each one fail.
enum class DateiSchritt { SicherungVerweis, SicherungKopie, Schreiben, Spuelen, Fsync, Umbenennen };

// Test seam: called before every step; a nonzero result makes the step fail with
// that errno. An empty function switches the seam off.
using DateiStoerung = std::function<int(DateiSchritt)>;
void SetzeDateiStoerung(DateiStoerung stoerung);

// The file a name stands for: a symbolic link is followed, so writing replaces its target.
std::string EchteZieldatei(const std::string& name);

enum class Ersetzen { Ja, Nie };
enum class Abschluss { Ok, Fehler, Existiert };

class SichereDatei {
  public:
    // ziel: the path the content is to have in the end (links already followed).
    explicit SichereDatei(std::string ziel);
    // A file not finished is discarded; the target stays as it was.
    ~SichereDatei();
    SichereDatei(const SichereDatei&) = delete;
    SichereDatei& operator=(const SichereDatei&) = delete;

    // Creates the temporary file (and first removes the ones killed writers of the same
    // target left behind); false with errno when it cannot be created. A target that
    // exists and is no regular file (a device, a pipe) is written directly.
    bool Oeffne();
    // False once any write failed; later writes are skipped.
    bool Schreibe(const void* daten, std::size_t n);
    bool Fehlerfrei() const { return datei_ && !fehler_; }
    // The rights the file gets; without this call those of the old target, or the
    // usual ones for a new file.
    void SetzeRechte(mode_t rechte);
    // Flushes, syncs and puts the file in place. Ersetzen::Nie never replaces a file
    // that appeared meanwhile: then Existiert, and nothing is changed.
    Abschluss Abschliessen(Ersetzen art = Ersetzen::Ja);

  private:
    friend class SichereDateiGruppe;
    void verwerfen();
    Abschluss scheitern(Abschluss a);
    // Abschliessen in two steps: the content on disk, then the name.
    Abschluss vorbereiten();
    Abschluss einsetzen(Ersetzen art);

    std::string ziel_;
    std::string temp_;
    std::FILE* datei_ = nullptr;
    int fd_ = -1;
    bool direkt_ = false;
    bool fehler_ = false;
    bool rechteGesetzt_ = false;
    mode_t rechte_ = 0;
};

// Gives von the name nach unless nach exists: then Existiert and nothing changes.
// renameat2 without replacing; where the file system lacks it, a link (which never
// replaces either) and the removal of the old name.
Abschluss UmbenenneOhneErsetzen(const std::string& von, const std::string& nach);

// Files that take their names together (the movements of one export): each is written
// beside its target, and only when all are complete on disk are they put in place. When
// one cannot be, the targets already replaced get their old content back, so either
// every target has its new content or none (a file system without hard links cannot
// give back what a replaced target held). A target that is no regular file is written
// directly, as by SichereDatei.
class SichereDateiGruppe {
  public:
    // A new member; open and write it as a SichereDatei. The reference stays valid.
    SichereDatei& Neu(std::string ziel);
    // Ok when every member is in place; otherwise none is, Gescheitert names the target
    // that failed, and the temporary files are gone.
    Abschluss Abschliessen(Ersetzen art = Ersetzen::Ja);
    const std::string& Gescheitert() const { return gescheitert_; }

  private:
    Abschluss verwerfen(Abschluss a);

    std::vector<std::unique_ptr<SichereDatei>> dateien_;
    std::string gescheitert_;
};

// Makes sicherung hold what original holds, without ever opening an existing file
// for writing: a second link (or, where links fail, a copy) under a temporary name
// is renamed over sicherung. True also when sicherung already is original's file.
// False with errno ENOENT when there is no original.
bool SichereKopie(const std::string& original, const std::string& sicherung);

// Reads fd to its end in blocks and gives each to nimm; false on a read error (errno set)
// or as soon as nimm returns false.
bool LiesBloecke(int fd, const std::function<bool(const char*, std::size_t)>& nimm);

// Removes the temporary files of ziel that killed writers left and no running
// writer holds.
void RaeumeVerwaisteAuf(const std::string& ziel);

} // namespace klav
