/*
 * Stores binary records in a single SQLite table and refuses files that are not such a store.
 * Oeffne goes from cheap checks to costly ones: file type, header, SQLite's own open, then pruefe,
 * and creates the table only after these have passed. The resulting object owns the connection
 * until its destructor. Reading and writing prepare a fresh statement per call, which must be
 * finalised before the connection closes, and Anweisung sees to that. SQLite's result codes are
 * reduced by grundVon to the reasons a caller can act on.
 */
#include "common/profildatei.h"

#include <sqlite3.h>

#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace klav {

namespace {

// A statement that finalises itself.
class Anweisung {
  public:
    Anweisung(sqlite3* db, const char* sql) {
        // A failed prepare leaves the statement null, which callers test through operator bool
        // before binding or stepping.
        if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK) st_ = nullptr;
    }
    // Finalising null does nothing, so a failed prepare needs no special case.
    ~Anweisung() { sqlite3_finalize(st_); }
    sqlite3_stmt* get() const { return st_; }
    explicit operator bool() const { return st_ != nullptr; }

  private:
    sqlite3_stmt* st_ = nullptr;
};

bool fuehreAus(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

ProfilFehler grundVon(int rc) {
    // The low byte is the primary code, so extended codes fall into the same cases:
    // SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY. Oeffne needs this because it
    // switches extended codes on.
    switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return ProfilFehler::Defekt;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ProfilFehler::Gesperrt;
    default:
        return ProfilFehler::Unzugaenglich;
    }
}

// Every SQLite database begins with this header; SQLite itself would take a file too
// short for it as a new database and write into it.
bool hatKopf(const std::string& pfad) {
    // The array has 16 bytes with its terminating zero, and that zero is part of the header too.
    static constexpr char Kopf[] = "SQLite format 3";
    char gelesen[sizeof Kopf] = {};
    // O_NONBLOCK keeps the open from hanging should a pipe stand at this path by now.
    const int fd = ::open(pfad.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return true; // what cannot be read is found out by SQLite
    const ssize_t n = ::read(fd, gelesen, sizeof gelesen);
    ::close(fd);
    // An empty file reads 0 bytes and a failed read gives -1; both count as no header.
    return n == static_cast<ssize_t>(sizeof gelesen) &&
           std::memcmp(gelesen, Kopf, sizeof Kopf) == 0;
}

// The result of a statement that yields one text, or the reason it failed.
ProfilFehler ersterText(sqlite3* db, const char* sql, std::string& text) {
    Anweisung st(db, sql);
    if (!st) return grundVon(sqlite3_errcode(db));
    const int rc = sqlite3_step(st.get());
    // No row is not an error; text then keeps what the caller put in, so callers pass an empty
    // string and take "" for no row.
    if (rc == SQLITE_DONE) return ProfilFehler::Keiner;
    if (rc != SQLITE_ROW) return grundVon(rc);
    const auto* t = sqlite3_column_text(st.get(), 0);
    // Copied now, because SQLite's pointer dies with the statement at the end of this function.
    text = t ? reinterpret_cast<const char*>(t) : "";
    return ProfilFehler::Keiner;
}

// Whether the database is whole and holds our table or none at all. A profile is
// small, so checking every page at each open costs little.
ProfilFehler pruefe(sqlite3* db, bool& tabelleDa) {
    std::string ergebnis;
    // SQLite opens files lazily, so damage or a lock often shows only at this first real read. The
    // argument 1 stops the check at the first problem found.
    ProfilFehler f = ersterText(db, "PRAGMA quick_check(1)", ergebnis);
    if (f != ProfilFehler::Keiner) return f;
    if (ergebnis != "ok") return ProfilFehler::Defekt;

    // For a missing table this yields no rows instead of an error, which is how tabelleDa becomes
    // false.
    Anweisung spalten(db, "PRAGMA table_info(profil)");
    if (!spalten) return grundVon(sqlite3_errcode(db));
    struct Spalte {
        const char* name;
        int schluessel;
    };
    // Expected columns in order, each with its place in the primary key counted from 1; 0 means it
    // is not part of the key.
    static constexpr Spalte Erwartet[] = {{"app", 1}, {"schluessel", 2}, {"daten", 0}};
    std::size_t anzahl = 0;
    bool passt = true;
    int rc;
    while ((rc = sqlite3_step(spalten.get())) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(spalten.get(), 1));
        const int pk = sqlite3_column_int(spalten.get(), 5);
        // The count is tested before it serves as index, so a fourth column makes passt false
        // without reading past Erwartet. A missing last column leaves passt true and is caught by
        // the comparison of the count after the loop.
        passt = passt && anzahl < std::size(Erwartet) && name &&
                std::strcmp(name, Erwartet[anzahl].name) == 0 && pk == Erwartet[anzahl].schluessel;
        ++anzahl;
    }
    if (rc != SQLITE_DONE) return grundVon(rc);
    tabelleDa = anzahl > 0;
    if (tabelleDa)
        return passt && anzahl == std::size(Erwartet) ? ProfilFehler::Keiner : ProfilFehler::Defekt;
    // Without our table the database must be empty: a file of another program is no
    // profile, and our table is never written into it.
    std::string fremd;
    f = ersterText(db, "SELECT name FROM sqlite_master LIMIT 1", fremd);
    if (f != ProfilFehler::Keiner) return f;
    return fremd.empty() ? ProfilFehler::Keiner : ProfilFehler::Defekt;
}

} // namespace

std::unique_ptr<ProfilDatei> ProfilDatei::Oeffne(const std::string& pfad, ProfilFehler* fehler) {
    auto scheitern = [&](ProfilFehler grund) {
        if (fehler) *fehler = grund;
        return nullptr;
    };
    if (fehler) *fehler = ProfilFehler::Keiner;
    struct stat st {};
    // Remembered because three steps depend on it: the header check, the flag to create, and the
    // removal after a failure.
    const bool vorhanden = ::stat(pfad.c_str(), &st) == 0;
    if (vorhanden && !S_ISREG(st.st_mode)) return scheitern(ProfilFehler::Unzugaenglich);
    if (vorhanden && !hatKopf(pfad)) return scheitern(ProfilFehler::Defekt);

    // Without the create flag, a file that disappears after the check makes the open fail instead
    // of silently starting an empty profile.
    int flags = SQLITE_OPEN_READWRITE | (vorhanden ? 0 : SQLITE_OPEN_CREATE);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(pfad.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails, and it has to be closed
        // as well.
        sqlite3_close(db);
        return scheitern(grundVon(rc));
    }
    // Set before pruefe, so a short lock by another program is waited out for up to 500
    // milliseconds instead of failing at once.
    sqlite3_busy_timeout(db, 500);
    sqlite3_extended_result_codes(db, 1);
    // Creating the table is the first write and only happens on a sound database.
    bool tabelleDa = false;
    ProfilFehler grund = pruefe(db, tabelleDa);
    if (grund == ProfilFehler::Keiner && !tabelleDa &&
        !fuehreAus(db, "CREATE TABLE IF NOT EXISTS profil (app TEXT NOT NULL, "
                       "schluessel TEXT NOT NULL, daten BLOB NOT NULL, "
                       "PRIMARY KEY (app, schluessel))"))
        grund = grundVon(sqlite3_extended_errcode(db));
    if (grund != ProfilFehler::Keiner) {
        sqlite3_close(db);
        // Otherwise a failed creation could leave an empty file, which the next open would report
        // as damaged for want of a header.
        if (!vorhanden) ::unlink(pfad.c_str());
        return scheitern(grund);
    }
    return std::unique_ptr<ProfilDatei>(new ProfilDatei(db, pfad));
}

ProfilDatei::~ProfilDatei() {
    sqlite3_close(db_);
}

std::optional<std::vector<uint8_t>> ProfilDatei::Lies(const std::string& app,
                                                      const std::string& key, bool* lesefehler) {
    if (lesefehler) *lesefehler = false;
    Anweisung st(db_, "SELECT daten FROM profil WHERE app = ?1 AND schluessel = ?2");
    if (!st) {
        if (lesefehler) *lesefehler = true;
        return std::nullopt;
    }
    sqlite3_bind_text(st.get(), 1, app.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st.get(), 2, key.c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(st.get());
    // An absent key leaves lesefehler false, so callers can tell it from a store that cannot be
    // read.
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
        if (lesefehler) *lesefehler = true;
        return std::nullopt;
    }
    const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(st.get(), 0));
    int n = sqlite3_column_bytes(st.get(), 0);
    // SQLite returns a null pointer for a blob of length zero; the range is then empty and so is
    // the vector. The bytes are copied before st finalises the statement.
    return std::vector<uint8_t>(p, p + (p ? n : 0));
}

bool ProfilDatei::Schreibe(const std::string& app, const std::string& key, const uint8_t* daten,
                           std::size_t laenge) {
    // An empty record therefore cannot be stored. Deleting an absent key also ends in SQLITE_DONE
    // and returns true.
    if (laenge == 0) {
        Anweisung st(db_, "DELETE FROM profil WHERE app = ?1 AND schluessel = ?2");
        if (!st) return false;
        sqlite3_bind_text(st.get(), 1, app.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st.get(), 2, key.c_str(), -1, SQLITE_TRANSIENT);
        return sqlite3_step(st.get()) == SQLITE_DONE;
    }
    // The replacing relies on the primary key over app and schluessel; without it a second write
    // would add another row.
    Anweisung st(db_, "INSERT OR REPLACE INTO profil (app, schluessel, daten) VALUES (?1, ?2, ?3)");
    if (!st) return false;
    sqlite3_bind_text(st.get(), 1, app.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st.get(), 2, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_blob(st.get(), 3, daten, static_cast<int>(laenge), SQLITE_TRANSIENT);
    return sqlite3_step(st.get()) == SQLITE_DONE;
}

} // namespace klav
