// A keyed store of binary records in an SQLite file: one table keyed by
// (application, key), each record a BLOB byte for byte.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace klav {

// Why a profile file could not be opened.
enum class ProfilFehler {
    Keiner,
    Gesperrt,      // another program holds the database locked
    Defekt,        // empty, cut off, no SQLite database, damaged, or another program's tables
    Unzugaenglich, // no regular file, no rights, cannot be created or read
};

class ProfilDatei {
  public:
    // Opens (creating when the file does not exist) a profile file; null, with the
    // reason in fehler, when it cannot be used. A file that exists is never written
    // by a failed open.
    static std::unique_ptr<ProfilDatei> Oeffne(const std::string& pfad,
                                               ProfilFehler* fehler = nullptr);
    ~ProfilDatei();
    ProfilDatei(const ProfilDatei&) = delete;
    ProfilDatei& operator=(const ProfilDatei&) = delete;

    // The stored record, or nothing when the key is absent. lesefehler is set when the
    // store could not be read.
    std::optional<std::vector<uint8_t>> Lies(const std::string& app, const std::string& key,
                                             bool* lesefehler = nullptr);
    // Stores a record; length 0 deletes it. false when the write failed.
    bool Schreibe(const std::string& app, const std::string& key, const uint8_t* daten,
                  std::size_t laenge);
    bool Loesche(const std::string& app, const std::string& key) {
        return Schreibe(app, key, nullptr, 0);
    }
    const std::string& Pfad() const { return pfad_; }

  private:
    ProfilDatei(sqlite3* db, std::string pfad) : db_(db), pfad_(std::move(pfad)) {}
    sqlite3* db_;
    std::string pfad_;
};

} // namespace klav
