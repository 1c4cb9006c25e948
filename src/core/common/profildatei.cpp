/*
 * Keeps byte records in one SQLite table, addressed by application and key. Oeffne hands out an
 * object only once the schema is readable and the table exists, and the other methods rely on
 * that. Each access prepares its own statement, binds its values and runs a single step; Anweisung
 * releases the statement at the end of its scope, so none is left over when the destructor closes
 * the connection.
 */
#include "common/profildatei.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace klav {

namespace {

// A statement that finalises itself.
class Anweisung {
  public:
    // A failed prepare leaves a null statement, which operator bool reports and sqlite3_finalize
    // ignores.
    Anweisung(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK) st_ = nullptr;
    }
    ~Anweisung() { sqlite3_finalize(st_); }
    sqlite3_stmt* get() const { return st_; }
    explicit operator bool() const { return st_ != nullptr; }

  private:
    sqlite3_stmt* st_ = nullptr;
};

bool fuehreAus(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace

std::unique_ptr<ProfilDatei> ProfilDatei::Oeffne(const std::string& pfad) {
    struct stat st {};
    bool vorhanden = ::stat(pfad.c_str(), &st) == 0;
    // SQLite would take an empty file as a new database and write into it; an empty
    // KLAV.INI is a damaged one and stays as it is.
    if (vorhanden && (!S_ISREG(st.st_mode) || st.st_size == 0)) return nullptr;

    // The create flag is set only when stat found nothing, so a file that disappears in between
    // makes the open fail.
    int flags = SQLITE_OPEN_READWRITE | (vorhanden ? 0 : SQLITE_OPEN_CREATE);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(pfad.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // SQLite usually supplies a handle even when the open fails, and it must be closed too;
        // closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    // A lock held by another connection is waited for up to about 500 ms before a statement fails
    // as busy.
    sqlite3_busy_timeout(db, 500);
    sqlite3_extended_result_codes(db, 1);
    // Reading the schema proves the file is a database we may use; creating the
    // table is the first write and only happens on a readable database.
    bool ok = fuehreAus(db, "SELECT count(*) FROM sqlite_master") &&
              fuehreAus(db, "CREATE TABLE IF NOT EXISTS profil (app TEXT NOT NULL, "
                            "schluessel TEXT NOT NULL, daten BLOB NOT NULL, "
                            "PRIMARY KEY (app, schluessel))");
    if (!ok) {
        sqlite3_close(db);
        // A file that existed before and failed the checks stays on disk; only one that was not
        // found before the open is removed.
        if (!vorhanden) ::unlink(pfad.c_str());
        return nullptr;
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
    // No row means the key is absent, which is not an error: *lesefehler stays false, and HoleIni
    // tells the two cases apart by it.
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
        if (lesefehler) *lesefehler = true;
        return std::nullopt;
    }
    const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(st.get(), 0));
    int n = sqlite3_column_bytes(st.get(), 0);
    // The bytes belong to the statement, so they are copied before st finalises it. An empty blob
    // comes back as a null pointer, and the length 0 then yields an empty vector.
    return std::vector<uint8_t>(p, p + (p ? n : 0));
}

bool ProfilDatei::Schreibe(const std::string& app, const std::string& key, const uint8_t* daten,
                           std::size_t laenge) {
    // An empty record is stored as no row, so a later Lies reports the key as missing. Deleting an
    // absent key also ends in SQLITE_DONE and counts as success.
    if (laenge == 0) {
        Anweisung st(db_, "DELETE FROM profil WHERE app = ?1 AND schluessel = ?2");
        if (!st) return false;
        sqlite3_bind_text(st.get(), 1, app.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st.get(), 2, key.c_str(), -1, SQLITE_TRANSIENT);
        return sqlite3_step(st.get()) == SQLITE_DONE;
    }
    // The primary key over app and schluessel turns a second write of the same key into a
    // replacement of the whole record, even when the new one is shorter.
    Anweisung st(db_, "INSERT OR REPLACE INTO profil (app, schluessel, daten) VALUES (?1, ?2, ?3)");
    if (!st) return false;
    sqlite3_bind_text(st.get(), 1, app.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st.get(), 2, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_blob(st.get(), 3, daten, static_cast<int>(laenge), SQLITE_TRANSIENT);
    return sqlite3_step(st.get()) == SQLITE_DONE;
}

} // namespace klav
