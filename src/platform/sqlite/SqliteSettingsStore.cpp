// Opening, checking and writing the SQLite settings file, and what becomes of a damaged or unwritable one.
#include "platform/sqlite/SqliteSettingsStore.h"

#include "platform/core/Log.h"

#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

namespace qb {

namespace {

namespace fs = std::filesystem;
using StepBudget = SqliteSettingsStore::StepBudget;

// Stored in the kind column; any other value (a newer build's type) reads as absent for every getter.
constexpr int KindInt = 1;
constexpr int KindFloat = 2;
constexpr int KindText = 3;

// A REAL column would lose -0.0 and NaN payloads (SQLite stores integral reals as integers and NaN as NULL),
// so a float is kept as its 32-bit pattern in the integer column.
constexpr const char* TableDef =
    "settings("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, sval TEXT"
    ") WITHOUT ROWID";

constexpr std::array<const char*, 4> StmtSql = {
    "SELECT 1 FROM settings WHERE key = ?1",
    "SELECT kind, ival, sval FROM settings WHERE key = ?1",
    "INSERT OR REPLACE INTO settings(key, kind, ival, sval) VALUES(?1, ?2, ?3, ?4)",
    "DELETE FROM settings WHERE key = ?1",
};

// Steps between two looks at a statement's allowance.
constexpr int progressInterval = 1000;
// No value of this game comes near it; a longer one in a file reads as absent instead of filling memory.
constexpr int maxValueBytes = 1 << 20;
// A store of this game holds about fifty keys.
constexpr int maxRecoveredRows = 10000;
// SQLite keeps room for "-journal" after a database's full path within its limit for file names.
constexpr int journalSuffixRoom = 8;

enum class Verdict { Ok, Damaged, Busy, Unusable };

int primary(int rc) {
    return rc & 0xff;
}

bool isBusy(int rc) {
    return primary(rc) == SQLITE_BUSY || primary(rc) == SQLITE_LOCKED;
}

// Only these prove the file itself bad. A full disk, a read-only or foreign file, an I/O error or a lock
// say nothing about what the file holds, and such a file must not be moved aside.
Verdict verdictOf(int rc) {
    if (primary(rc) == SQLITE_CORRUPT || primary(rc) == SQLITE_NOTADB) {
        return Verdict::Damaged;
    }
    return isBusy(rc) ? Verdict::Busy : Verdict::Unusable;
}

// Write failures that a copy in memory gets around; a refused value (too long, say) would fail there too.
bool fileTrouble(int rc) {
    switch (primary(rc)) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_PROTOCOL:
    case SQLITE_NOLFS:
    case SQLITE_AUTH:
        return true;
    default:
        return false;
    }
}

// SQLite's text with the system's reason where there is one. SQLite quotes names from the file in some
// texts, so they are excerpts.
std::string errorText(sqlite3* db, int rc) {
    std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const int p = primary(rc);
    const int err = db != nullptr ? sqlite3_system_errno(db) : 0;
    if (err != 0 && (p == SQLITE_CANTOPEN || p == SQLITE_IOERR || p == SQLITE_FULL || p == SQLITE_READONLY)) {
        text += ": " + std::error_code(err, std::generic_category()).message();
    }
    return Log::excerpt(text);
}

int onProgress(void* budget) {
    auto* b = static_cast<StepBudget*>(budget);
    b->used += progressInterval;
    return b->used > b->allowed ? 1 : 0;
}

// For every connection, before its first statement: nothing stored in a file runs as code (triggers, views,
// functions named in its schema), and no statement runs unbounded.
void harden(sqlite3* db, StepBudget* budget) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, maxValueBytes);
    sqlite3_progress_handler(db, progressInterval, &onProgress, budget);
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

// Runs one statement to completion within its allowance, collecting the columns of each row.
int runSql(sqlite3* db, StepBudget& budget, const char* sql, std::vector<std::vector<std::string>>& rows,
           std::string& why) {
    sqlite3_stmt* st = nullptr;
    budget.used = 0;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        budget.used = 0;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            std::vector<std::string>& row = rows.emplace_back();
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                row.push_back(columnString(st, c));
            }
        }
        if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    if (rc != SQLITE_OK) {
        why = primary(rc) == SQLITE_INTERRUPT
                  ? "it took more than " + std::to_string(budget.allowed) + " steps to read"
                  : errorText(db, rc);
    }
    sqlite3_finalize(st);
    return rc;
}

int runSql(sqlite3* db, StepBudget& budget, const char* sql, std::string& why) {
    std::vector<std::vector<std::string>> rows;
    return runSql(db, budget, sql, rows, why);
}

// The file's own full check (a quick one misses rows out of key order), then the form of the one table
// read here, which must be exactly the one this store makes: without its key, say, every write would add a
// row and reads would keep finding the first. A missing table is fine (a new file). Triggers on it are
// left alone; they are off.
Verdict verify(sqlite3* db, StepBudget& budget, bool& hasTable, std::string& why) {
    std::vector<std::vector<std::string>> rows;
    int rc = runSql(db, budget, "PRAGMA integrity_check", rows, why);
    if (rc != SQLITE_OK) {
        return verdictOf(rc);
    }
    if (rows.empty() || rows.front().empty() || rows.front().front() != "ok") {
        why = "failed its integrity check: " +
              Log::excerpt(rows.empty() || rows.front().empty() ? "no result" : rows.front().front());
        return Verdict::Damaged;
    }
    rows.clear();
    rc = runSql(db, budget,
                "SELECT type, name, sql FROM sqlite_master WHERE type <> 'trigger' AND "
                "(tbl_name = 'settings' COLLATE NOCASE OR name = 'settings' COLLATE NOCASE)",
                rows, why);
    if (rc != SQLITE_OK) {
        return verdictOf(rc);
    }
    hasTable = false;
    const std::string expected = std::string("CREATE TABLE ") + TableDef;
    for (const auto& row : rows) {
        if (row.size() == 3 && row[0] == "table" && row[1] == "settings" && row[2] == expected) {
            hasTable = true;
        } else {
            why = "its settings table is not of the expected form (" + Log::excerpt(row.at(0)) + " " +
                  Log::excerpt(row.at(1)) + ": " + Log::excerpt(row.at(2)) + ")";
            return Verdict::Damaged;
        }
    }
    return Verdict::Ok;
}

// Why the file or its folder cannot be written, as the system says; empty when both can.
std::string writeProblem(const std::string& path) {
    if (::access(path.c_str(), W_OK) != 0 && errno != ENOENT) {
        return "the file cannot be written: " + std::error_code(errno, std::generic_category()).message();
    }
    const std::string folder = fs::path(path).parent_path().string();
    if (::access(folder.empty() ? "." : folder.c_str(), W_OK) != 0) {
        return "its folder cannot be written: " + std::error_code(errno, std::generic_category()).message();
    }
    return {};
}

void guardEvidence(sqlite3* db, bool on) {
    int flag = on ? 1 : 0;
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, flag, nullptr);
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
}

// The store's own file, read and written. On anything but Ok the caller closes `db`, which then folds no
// log into the file and deletes none: until the file checks out, both are evidence to keep.
Verdict openFile(const std::string& path, StepBudget& budget, sqlite3*& db, std::string& why) {
    // The store is used from the main thread only, so SQLite's own locking is not needed.
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        why = errorText(db, rc);
        return verdictOf(rc);
    }
    harden(db, &budget);
    sqlite3_busy_timeout(db, 2000);
    guardEvidence(db, true);
    if (sqlite3_db_readonly(db, "main") == 1) {
        why = "SQLite opened it read-only";
        return Verdict::Unusable;
    }
    bool hasTable = false;
    const Verdict checked = verify(db, budget, hasTable, why);
    if (checked != Verdict::Ok) {
        return checked;
    }
    // A new file holds nothing to lose yet: making it (the switch to the log, the table) syncs nothing, and
    // the first commit after it syncs the log with all of that in it.
    if (!hasTable) {
        runSql(db, budget, "PRAGMA synchronous=OFF", why);
    }
    std::vector<std::vector<std::string>> rows;
    rc = runSql(db, budget, "PRAGMA journal_mode=WAL", rows, why);
    if (rc != SQLITE_OK) {
        return verdictOf(rc);
    }
    if (rows.empty() || rows.front().empty() || rows.front().front() != "wal") {
        Log::info("Settings store: write-ahead log unavailable, journal mode " +
                  (rows.empty() || rows.front().empty() ? std::string("unknown") : rows.front().front()));
    }
    if (!hasTable) {
        rc = runSql(db, budget, (std::string("CREATE TABLE IF NOT EXISTS ") + TableDef).c_str(), why);
    }
    // FULL syncs the log on every commit, so a returned write also survives power loss, not only a crash.
    if (rc == SQLITE_OK) {
        rc = runSql(db, budget, "PRAGMA synchronous=FULL", why);
    }
    if (rc != SQLITE_OK) {
        return verdictOf(rc);
    }
    guardEvidence(db, false);
    return Verdict::Ok;
}

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// A log that holds writes the main file does not have yet.
bool logHasFrames(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path + "-wal", ec);
    return !ec && size > 0;
}

// "file:" form of a path, for opening with URI parameters.
std::string fileUri(const std::string& path) {
    std::string uri = "file:";
    for (const char c : path) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F || c == '%' || c == '?' || c == '#') {
            constexpr const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[u >> 4U];
            uri += hex[u & 0xFU];
        } else {
            uri += c;
        }
    }
    return uri;
}

// A look at a file that cannot be written, changing nothing on disk. Where even reading needs to make the
// log's index file (a read-only folder or file), the main file is read as it stands; that is only done
// when there is no log whose writes it would miss.
Verdict openForReading(const std::string& path, StepBudget& budget, sqlite3*& db, std::string& why) {
    for (const bool asItStands : {false, true}) {
        if (asItStands && logHasFrames(path)) {
            break;
        }
        const std::string name = asItStands ? fileUri(path) + "?immutable=1" : path;
        const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | (asItStands ? SQLITE_OPEN_URI : 0);
        const int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
        Verdict v = verdictOf(rc);
        if (rc == SQLITE_OK) {
            harden(db, &budget);
            sqlite3_busy_timeout(db, 2000);
            bool hasTable = false;
            v = verify(db, budget, hasTable, why);
        } else {
            why = errorText(db, rc);
        }
        if (v == Verdict::Ok) {
            return v;
        }
        sqlite3_close_v2(db);
        db = nullptr;
        if (v != Verdict::Unusable) {
            return v;
        }
    }
    return Verdict::Unusable;
}

// A copy of everything `src` holds in a new database in memory, hardened like any other.
sqlite3* copyToMemory(sqlite3* src, StepBudget& budget, std::string& why) {
    sqlite3* mem = nullptr;
    if (sqlite3_open_v2(":memory:", &mem, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        why = errorText(mem, SQLITE_NOMEM);
        sqlite3_close_v2(mem);
        return nullptr;
    }
    harden(mem, &budget);
    sqlite3_backup* backup = sqlite3_backup_init(mem, "main", src, "main");
    int rc = backup != nullptr ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(mem);
    if (backup != nullptr) {
        const int finished = sqlite3_backup_finish(backup);
        rc = rc == SQLITE_DONE ? finished : rc;
    }
    if (rc != SQLITE_OK) {
        why = errorText(mem, rc);
        sqlite3_close_v2(mem);
        return nullptr;
    }
    return mem;
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    std::array<char, 32> buf{};
    std::strftime(buf.data(), buf.size(), "%Y%m%d-%H%M%S", &parts);
    return buf.data();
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

// SQLite opens no database whose full path leaves no room for its journal's name within its limit.
bool fitsSqlitePath(const std::string& path, std::string& why) {
    const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (vfs == nullptr) {
        return true;
    }
    std::error_code ec;
    const std::string full = fs::absolute(path, ec).lexically_normal().string();
    const auto limit = static_cast<std::size_t>(vfs->mxPathname - journalSuffixRoom);
    if (ec || full.size() <= limit) {
        return true;
    }
    why = "its path is " + std::to_string(full.size()) +
          " bytes long, and SQLite opens no file whose path is longer than " + std::to_string(limit) +
          " bytes: the data folder needs a shorter path";
    return false;
}

} // namespace

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::open(const std::string& filePath,
                                                               long statementSteps) {
    std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore());
    store->path_ = filePath;
    store->budget_.allowed = statementSteps;
    std::string why;
    if (!fitsSqlitePath(filePath, why)) {
        store->startEmptyInMemory(why);
        return store;
    }
    const fs::path parent = fs::path(filePath).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec) {
            store->startEmptyInMemory("cannot create the folder " + parent.string() + ": " + ec.message());
            return store;
        }
    }

    sqlite3* db = nullptr;
    const Verdict verdict = openFile(filePath, store->budget_, db, why);
    if (verdict == Verdict::Ok && store->adopt(db, why)) {
        Log::info("Settings store: using " + filePath);
        return store;
    }
    if (verdict != Verdict::Ok) {
        sqlite3_close_v2(db);
    }
    switch (verdict) {
    case Verdict::Damaged:
        if (store->replaceDamaged(why)) {
            return store;
        }
        break;
    case Verdict::Busy:
        why = "it is locked by another program (" + why + ")";
        break;
    case Verdict::Unusable:
        if (const std::string problem = writeProblem(filePath); !problem.empty()) {
            why = problem + " (" + why + ")";
        }
        if (store->useCopyInMemory(why)) {
            return store;
        }
        break;
    case Verdict::Ok:
        break;
    }
    store->startEmptyInMemory(why);
    return store;
}

bool SqliteSettingsStore::replaceDamaged(std::string& why) {
    std::string moved;
    std::string moveWhy;
    if (!moveAside(path_, moved, moveWhy)) {
        why = "it is damaged (" + why + ") and could not be moved " +
              (moved.empty() ? "aside" : "completely to " + moved) + " (" + moveWhy + ")";
        return false;
    }
    const std::string damage = why;
    sqlite3* db = nullptr;
    if (openFile(path_, budget_, db, why) != Verdict::Ok) {
        sqlite3_close_v2(db);
        why = "it is damaged (" + damage + "); it was moved to " + moved +
              ", but a new file cannot be made (" + why + ")";
        return false;
    }
    if (!adopt(db, why)) {
        why = "it is damaged (" + damage + "); it was moved to " + moved +
              ", but a new file cannot be used (" + why + ")";
        return false;
    }
    const int carried = recoverFrom(moved);
    Log::error("Settings store: " + path_ + " is damaged (" + damage + "); moved it to " + moved +
               " and started a new file, carrying over the " + std::to_string(carried) +
               " values that could still be read");
    return true;
}

int SqliteSettingsStore::recoverFrom(const std::string& damagedPath) {
    StepBudget budget{budget_.allowed, 0};
    sqlite3* src = nullptr;
    std::string why;
    if (sqlite3_open_v2(damagedPath.c_str(), &src, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) ==
        SQLITE_OK) {
        harden(src, &budget);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(src, "SELECT key, kind, ival, sval FROM settings", -1, &st, nullptr) ==
                SQLITE_OK &&
            runSql(db_, budget_, "BEGIN", why) == SQLITE_OK) {
            // In the order the rows were written where the table had no key, so the last write of a key wins.
            budget.used = 0;
            for (int n = 0; n < maxRecoveredRows && sqlite3_step(st) == SQLITE_ROW; ++n) {
                const int kind = sqlite3_column_int(st, 1);
                if (sqlite3_column_type(st, 0) != SQLITE_TEXT || kind < KindInt || kind > KindText) {
                    continue;
                }
                const std::string key = columnString(st, 0);
                const std::string sval = columnString(st, 3);
                const std::int64_t ival = sqlite3_column_int64(st, 2);
                write(Put, key, [&](sqlite3_stmt* put) {
                    int rc = bindText(put, 1, key);
                    rc = rc == SQLITE_OK ? sqlite3_bind_int(put, 2, kind) : rc;
                    rc = rc == SQLITE_OK ? sqlite3_bind_int64(put, 3, ival) : rc;
                    return rc == SQLITE_OK
                               ? (kind == KindText ? bindText(put, 4, sval) : sqlite3_bind_null(put, 4))
                               : rc;
                });
            }
            runSql(db_, budget_, "COMMIT", why);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(src);
    std::vector<std::vector<std::string>> rows;
    if (db_ == nullptr || runSql(db_, budget_, "SELECT count(*) FROM settings", rows, why) != SQLITE_OK ||
        rows.empty() || rows.front().empty()) {
        return 0;
    }
    return std::atoi(rows.front().front().c_str());
}

bool SqliteSettingsStore::useCopyInMemory(std::string& why) {
    if (!exists(path_)) {
        return false;
    }
    StepBudget budget{budget_.allowed, 0};
    sqlite3* src = nullptr;
    std::string readWhy;
    sqlite3* mem = nullptr;
    const Verdict v = openForReading(path_, budget, src, readWhy);
    if (v == Verdict::Ok) {
        mem = copyToMemory(src, budget_, readWhy);
    }
    sqlite3_close_v2(src);
    if (mem == nullptr) {
        why += "; nor can it be read: " + readWhy;
        return false;
    }
    inMemory_ = true;
    if (!adopt(mem, readWhy)) {
        why += "; " + readWhy;
        return false;
    }
    Log::error(
        "Settings store: cannot write " + path_ + " (" + why +
        "); its values are used in memory for this run, changes will not be kept, and the file is left "
        "as it is");
    return true;
}

void SqliteSettingsStore::startEmptyInMemory(const std::string& why) {
    Log::error("Settings store: cannot use " + path_ + " (" + why +
               "); settings are kept in memory for this run and will be lost when the game ends" +
               (exists(path_) ? "; the file is left as it is" : ""));
    inMemory_ = true;
    sqlite3* mem = nullptr;
    std::string memWhy;
    const int rc = sqlite3_open_v2(":memory:", &mem, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        harden(mem, &budget_);
        if (adopt(mem, memWhy)) {
            return;
        }
    } else {
        memWhy = errorText(mem, rc);
        sqlite3_close_v2(mem);
    }
    // Without any connection every read yields the type's zero and writes are dropped.
    Log::error("Settings store: no in-memory database either (" + memWhy + ")");
}

bool SqliteSettingsStore::moveToMemory(const std::string& why) {
    // The file's connection goes, and with it any open batch, whose writes are made again in memory (where
    // no batch is needed).
    std::vector<Batched> batched;
    batched.swap(batched_);
    batch_ = false;
    std::string copyWhy;
    sqlite3* mem = copyToMemory(db_, budget_, copyWhy);
    if (mem == nullptr || !adopt(mem, copyWhy)) {
        Log::error("Settings store: cannot write " + path_ + " (" + why +
                   ") nor keep its values in memory (" + copyWhy + ")");
        if (db_ != nullptr && sqlite3_get_autocommit(db_) == 0) {
            std::string ignored;
            runSql(db_, budget_, "ROLLBACK", ignored); // later writes commit one by one again
        }
        return false;
    }
    inMemory_ = true;
    Log::error("Settings store: cannot write " + path_ + " (" + why +
               "); from now on settings are kept in memory for this run and changes will not be kept");
    for (const Batched& w : batched) {
        if (w.erase) {
            deleteKey(w.key);
        } else {
            put(w.key, w.kind, w.ival, w.text ? &w.sval : nullptr);
        }
    }
    return true;
}

// Makes `db` the store's connection (closing any earlier one), with its table and statements; on failure
// the store is left without one.
bool SqliteSettingsStore::adopt(sqlite3* db, std::string& why) {
    close();
    db_ = db;
    // The file's own table was made or checked on opening; a copy in memory may still need one.
    if (runSql(db_, budget_, (std::string("CREATE TABLE IF NOT EXISTS ") + TableDef).c_str(), why) !=
        SQLITE_OK) {
        close();
        return false;
    }
    for (std::size_t i = 0; i < stmts_.size(); ++i) {
        const int rc =
            sqlite3_prepare_v3(db_, StmtSql.at(i), -1, SQLITE_PREPARE_PERSISTENT, &stmts_.at(i), nullptr);
        if (rc != SQLITE_OK) {
            why = errorText(db_, rc);
            close();
            return false;
        }
    }
    return true;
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
    endBatch();
    close();
}

void SqliteSettingsStore::beginBatch() {
    std::string why;
    if (batch_ || db_ == nullptr || inMemory_) {
        return;
    }
    if (runSql(db_, budget_, "BEGIN IMMEDIATE", why) != SQLITE_OK) {
        Log::error("Settings store: cannot start a batch of writes: " + why);
        return;
    }
    batch_ = true;
}

void SqliteSettingsStore::endBatch() {
    if (!batch_) {
        return;
    }
    batch_ = false;
    std::vector<Batched> writes;
    writes.swap(batched_);
    std::string why;
    const int rc = runSql(db_, budget_, "COMMIT", why);
    if (rc == SQLITE_OK) {
        return;
    }
    // The batch is undone in the file; as for a write that fails on its own, the values go on in memory,
    // the batch's writes with them.
    std::string ignored;
    runSql(db_, budget_, "ROLLBACK", ignored);
    batched_.swap(writes);
    batch_ = true;
    if (!fileTrouble(rc) || !moveToMemory(why)) {
        batch_ = false;
        batched_.clear();
        Log::error("Settings store: could not write a batch of " + std::to_string(writes.size()) +
                   " settings: " + why);
    }
}

bool SqliteSettingsStore::hasKey(const std::string& key) const {
    sqlite3_stmt* st = stmts_[Has];
    if (st == nullptr) {
        return false;
    }
    const ResetOnExit reset(st, &sqlite3_reset);
    budget_.used = 0;
    return bindText(st, 1, key) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW;
}

int SqliteSettingsStore::kindOf(const std::string& key, std::int64_t& ival, std::string* sval) const {
    sqlite3_stmt* st = stmts_[Get];
    if (st == nullptr) {
        return 0;
    }
    const ResetOnExit reset(st, &sqlite3_reset);
    budget_.used = 0;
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

void SqliteSettingsStore::write(Stmt which, const std::string& key,
                                const std::function<int(sqlite3_stmt*)>& bind) {
    for (int attempt = 0;; ++attempt) {
        int rc = SQLITE_OK;
        std::string why;
        {
            sqlite3_stmt* st = stmts_.at(which);
            if (st == nullptr) {
                return;
            }
            const ResetOnExit reset(st, &sqlite3_reset);
            rc = bind(st);
            if (rc == SQLITE_OK) {
                budget_.used = 0;
                rc = sqlite3_step(st);
            }
            if (rc == SQLITE_DONE) {
                return;
            }
            why = errorText(db_, rc);
        }
        // The statements are finalised on the move, so only after the one above was reset.
        if (attempt == 0 && !inMemory_ && fileTrouble(rc) && moveToMemory(why)) {
            continue;
        }
        Log::error(std::string("Settings store: could not ") + (which == Delete ? "delete" : "write") +
                   " \"" + Log::excerpt(key) + "\": " + why);
        return;
    }
}

void SqliteSettingsStore::put(const std::string& key, int kind, std::int64_t ival, const std::string* sval) {
    if (batch_) {
        batched_.push_back(
            Batched{key, kind, ival, sval != nullptr ? *sval : std::string(), sval != nullptr, false});
    }
    write(Put, key, [&](sqlite3_stmt* st) {
        int rc = bindText(st, 1, key);
        rc = rc == SQLITE_OK ? sqlite3_bind_int(st, 2, kind) : rc;
        rc = rc == SQLITE_OK ? sqlite3_bind_int64(st, 3, ival) : rc;
        if (rc == SQLITE_OK) {
            rc = sval != nullptr ? bindText(st, 4, *sval) : sqlite3_bind_null(st, 4);
        }
        return rc;
    });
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
    if (batch_) {
        batched_.push_back(Batched{key, 0, 0, {}, false, true});
    }
    write(Delete, key, [&](sqlite3_stmt* st) { return bindText(st, 1, key); });
}

void SqliteSettingsStore::save() {
    // In a batch the log cannot be folded; the batch's end makes its writes durable.
    if (db_ == nullptr || inMemory_ || batch_) {
        return;
    }
    // Passive: never waits for readers; whatever stays in the log is still durable there.
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && !isBusy(rc)) {
        Log::error("Settings store: checkpoint failed: " + errorText(db_, rc));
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
