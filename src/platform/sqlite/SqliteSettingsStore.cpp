#include "platform/sqlite/SqliteSettingsStore.h"

#include "platform/Log.h"

#include <sqlite3.h>

#include <bit>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

namespace qb {

namespace {

namespace fs = std::filesystem;

// Stored in the kind column; any other value (a newer build's type) reads as absent for every getter.
constexpr int KindInt = 1;
constexpr int KindFloat = 2;
constexpr int KindText = 3;

// A REAL column would lose -0.0 and NaN payloads (SQLite stores integral reals as integers and NaN as NULL),
// so a float is kept as its 32-bit pattern in the integer column.
constexpr const char* SchemaSql =
    "CREATE TABLE IF NOT EXISTS settings("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, sval TEXT"
    ") WITHOUT ROWID";

constexpr std::array<const char*, 4> StmtSql = {
    "SELECT 1 FROM settings WHERE key = ?1",
    "SELECT kind, ival, sval FROM settings WHERE key = ?1",
    "INSERT OR REPLACE INTO settings(key, kind, ival, sval) VALUES(?1, ?2, ?3, ?4)",
    "DELETE FROM settings WHERE key = ?1",
};

// Another process holding the file is not damage: such a file must not be moved aside.
bool isBusy(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

using ResetOnExit = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

// Bound without a copy (null destructor = static): every statement is stepped and reset while the caller's
// string is alive.
int bindText(sqlite3_stmt* st, int index, const std::string& text) {
    return sqlite3_bind_text64(st, index, text.data(), text.size(), nullptr, SQLITE_UTF8);
}

// Read as bytes with their length, so text with an embedded NUL comes back whole.
std::string columnString(sqlite3_stmt* st, int column) {
    const void* bytes = sqlite3_column_blob(st, column);
    const int len = sqlite3_column_bytes(st, column);
    return bytes != nullptr ? std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(len))
                            : std::string{};
}

// Runs one statement to completion, collecting the first column of each row.
int runSql(sqlite3* db, const char* sql, std::vector<std::string>& rows, std::string& why) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            rows.push_back(columnString(st, 0));
        }
        if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    if (rc != SQLITE_OK) {
        why = sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    return rc;
}

void guardEvidence(sqlite3* db, bool on) {
    int flag = on ? 1 : 0;
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, flag, nullptr);
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    std::array<char, 32> buf{};
    std::strftime(buf.data(), buf.size(), "%Y%m%d-%H%M%S", &parts);
    return buf.data();
}

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Moves the file and its side files to <path>.corrupt-<time>, keeping them paired under the new name.
// Fails unless every side file is gone too: a stale write-ahead log left next to a fresh file would be
// replayed into it.
bool moveAside(const std::string& path, std::string& target, std::string& why) {
    const std::string base = path + ".corrupt-" + timestamp();
    target = base;
    for (int n = 2; exists(target) && n < 1000; ++n) {
        target = base + "-" + std::to_string(n);
    }
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        why = ec.message();
        target.clear();
        return false;
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string side = path + suffix;
        if (!exists(side)) {
            continue;
        }
        fs::rename(side, target + suffix, ec);
        if (ec) {
            fs::remove(side, ec);
        }
        if (ec) {
            why = side + ": " + ec.message();
            return false;
        }
    }
    return true;
}

} // namespace

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::open(const std::string& filePath) {
    std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore());
    std::string why;
    bool tryDisk = true;

    const fs::path parent = fs::path(filePath).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec) {
            Log::error("Settings store: cannot create folder " + parent.string() + ": " + ec.message());
            tryDisk = false;
        }
    }

    if (tryDisk) {
        const Connect first = store->connect(filePath, why);
        if (first == Connect::Ok) {
            Log::info("Settings store: using " + filePath);
            return store;
        }
        if (first == Connect::Unusable && exists(filePath)) {
            std::string moved;
            std::string moveWhy;
            if (moveAside(filePath, moved, moveWhy)) {
                Log::error("Settings store: " + filePath + " is unusable (" + why + "); moved it to " +
                           moved + " and started empty");
                if (store->connect(filePath, why) == Connect::Ok) {
                    return store;
                }
            } else {
                Log::error("Settings store: " + filePath + " is unusable (" + why +
                           ") and could not be moved " +
                           (moved.empty() ? "aside" : "completely to " + moved) + " (" + moveWhy + ")");
            }
        }
        Log::error("Settings store: cannot use " + filePath + " (" + why + ")");
    }

    Log::error("Settings store: keeping settings in memory for this run; they will not be kept");
    store->inMemory_ = true;
    if (store->connect(":memory:", why) != Connect::Ok) {
        // Without any connection every read yields the type's zero and writes are dropped.
        Log::error("Settings store: no in-memory database either (" + why + ")");
    }
    return store;
}

SqliteSettingsStore::Connect SqliteSettingsStore::connect(const std::string& path, std::string& why) {
    close();
    auto fail = [this, &why](int rc, const std::string& reason) {
        why = reason;
        close();
        return isBusy(rc) ? Connect::Busy : Connect::Unusable;
    };

    // The store is used from the main thread only, so SQLite's own locking is not needed.
    int rc = sqlite3_open_v2(path.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        return fail(rc, db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    // Until the file checks out, closing must neither fold a log into it nor delete that log: both belong to
    // the evidence that is moved aside.
    guardEvidence(db_, true);
    if (sqlite3_db_readonly(db_, "main") == 1) {
        return fail(SQLITE_READONLY, "read-only");
    }

    std::string err;
    std::vector<std::string> rows;
    rc = runSql(db_, "PRAGMA quick_check", rows, err);
    if (rc != SQLITE_OK) {
        return fail(rc, err);
    }
    if (rows.empty() || rows.front() != "ok") {
        return fail(SQLITE_CORRUPT,
                    "check failed: " + (rows.empty() ? std::string("no result") : rows.front()));
    }

    rows.clear();
    rc = runSql(db_, "PRAGMA journal_mode=WAL", rows, err);
    if (rc != SQLITE_OK) {
        return fail(rc, err);
    }
    if (path != ":memory:" && (rows.empty() || rows.front() != "wal")) {
        Log::info("Settings store: write-ahead log unavailable, journal mode " +
                  (rows.empty() ? std::string("unknown") : rows.front()));
    }
    // FULL syncs the log on every commit, so a returned write also survives power loss, not only a crash.
    for (const char* sql : {"PRAGMA synchronous=FULL", SchemaSql}) {
        rows.clear();
        rc = runSql(db_, sql, rows, err);
        if (rc != SQLITE_OK) {
            return fail(rc, err);
        }
    }

    guardEvidence(db_, false);
    for (std::size_t i = 0; i < stmts_.size(); ++i) {
        rc = sqlite3_prepare_v3(db_, StmtSql.at(i), -1, SQLITE_PREPARE_PERSISTENT, &stmts_.at(i), nullptr);
        if (rc != SQLITE_OK) {
            return fail(rc, sqlite3_errmsg(db_));
        }
    }
    return Connect::Ok;
}

void SqliteSettingsStore::close() {
    for (auto& st : stmts_) {
        sqlite3_finalize(st);
        st = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

SqliteSettingsStore::~SqliteSettingsStore() {
    close();
}

bool SqliteSettingsStore::hasKey(const std::string& key) const {
    sqlite3_stmt* st = stmts_[Has];
    if (st == nullptr) {
        return false;
    }
    const ResetOnExit reset(st, &sqlite3_reset);
    return bindText(st, 1, key) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW;
}

int SqliteSettingsStore::kindOf(const std::string& key, std::int64_t& ival, std::string* sval) const {
    sqlite3_stmt* st = stmts_[Get];
    if (st == nullptr) {
        return 0;
    }
    const ResetOnExit reset(st, &sqlite3_reset);
    if (bindText(st, 1, key) != SQLITE_OK || sqlite3_step(st) != SQLITE_ROW) {
        return 0;
    }
    ival = sqlite3_column_int64(st, 1);
    if (sval != nullptr) {
        *sval = columnString(st, 2);
    }
    return sqlite3_column_int(st, 0);
}

std::int32_t SqliteSettingsStore::getInt(const std::string& key) const {
    std::int64_t ival = 0;
    return kindOf(key, ival, nullptr) == KindInt ? static_cast<std::int32_t>(ival) : 0;
}

float SqliteSettingsStore::getFloat(const std::string& key) const {
    std::int64_t ival = 0;
    return kindOf(key, ival, nullptr) == KindFloat ? std::bit_cast<float>(static_cast<std::uint32_t>(ival))
                                                   : 0.0F;
}

std::string SqliteSettingsStore::getString(const std::string& key) const {
    std::int64_t ival = 0;
    std::string sval;
    return kindOf(key, ival, &sval) == KindText ? sval : std::string{};
}

void SqliteSettingsStore::put(const std::string& key, int kind, std::int64_t ival, const std::string* sval) {
    sqlite3_stmt* st = stmts_[Put];
    if (st == nullptr) {
        return;
    }
    const ResetOnExit reset(st, &sqlite3_reset);
    int rc = bindText(st, 1, key);
    if (rc == SQLITE_OK) {
        rc = sqlite3_bind_int(st, 2, kind);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_bind_int64(st, 3, ival);
    }
    if (rc == SQLITE_OK) {
        rc = sval != nullptr ? bindText(st, 4, *sval) : sqlite3_bind_null(st, 4);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
    }
    if (rc != SQLITE_DONE) {
        Log::error("Settings store: could not write \"" + key + "\": " + sqlite3_errmsg(db_));
    }
}

void SqliteSettingsStore::setInt(const std::string& key, std::int32_t value) {
    put(key, KindInt, value, nullptr);
}

void SqliteSettingsStore::setFloat(const std::string& key, float value) {
    put(key, KindFloat, std::bit_cast<std::uint32_t>(value), nullptr);
}

void SqliteSettingsStore::setString(const std::string& key, const std::string& value) {
    put(key, KindText, 0, &value);
}

void SqliteSettingsStore::deleteKey(const std::string& key) {
    sqlite3_stmt* st = stmts_[Delete];
    if (st == nullptr) {
        return;
    }
    const ResetOnExit reset(st, &sqlite3_reset);
    if (bindText(st, 1, key) != SQLITE_OK || sqlite3_step(st) != SQLITE_DONE) {
        Log::error("Settings store: could not delete \"" + key + "\": " + sqlite3_errmsg(db_));
    }
}

void SqliteSettingsStore::save() {
    if (db_ == nullptr || inMemory_) {
        return;
    }
    // Passive: never waits for readers; whatever stays in the log is still durable there.
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && !isBusy(rc)) {
        Log::error(std::string("Settings store: checkpoint failed: ") + sqlite3_errmsg(db_));
    }
}

std::string SqliteSettingsStore::defaultPath(const std::string& overrideDir) {
    if (!overrideDir.empty()) {
        return (fs::path(overrideDir) / "settings.db").string();
    }
    // Relative values are invalid for XDG and are ignored, as the base-directory rules ask.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && fs::path(xdg).is_absolute()) {
        return (fs::path(xdg) / "quibbet" / "settings.db").string();
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return (fs::path(home) / ".local" / "share" / "quibbet" / "settings.db").string();
    }
    // No home at all (a bare service account): next to wherever the game was started.
    return "settings.db";
}

} // namespace qb
