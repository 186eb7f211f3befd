// The settings store on disk: one SQLite file, every write synced as it returns, a damaged file moved aside.
#pragma once

#include "platform/services/SettingsStore.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace qb {

// The settings store on disk: one SQLite file in WAL mode, every write committed and synced before it
// returns. Only a file proven damaged (not a database, failing its integrity check, a settings table of
// another form) is moved aside, never overwritten; what can still be read from it is carried into a new
// file. A healthy file that cannot be written (read-only, another user's, a full disk) is left untouched
// and its values are used in memory for the run. The file never runs code of its own (triggers and views
// are off) and every statement has a bounded number of steps. It never reports errors to the caller, only
// to the log.
class SqliteSettingsStore final : public SettingsStore {
  public:
    // Virtual-machine steps any one statement may take; the check of a store of this game takes about a
    // thousand, so only a file far too big or built to stall the game reaches it.
    static constexpr long defaultStatementSteps = 20'000'000;

    // Never returns null.
    static std::unique_ptr<SqliteSettingsStore> open(const std::string& filePath,
                                                     long statementSteps = defaultStatementSteps);

    // overrideDir/settings.db, else $XDG_DATA_HOME/quibbet/settings.db, else
    // $HOME/.local/share/quibbet/settings.db.
    static std::string defaultPath(const std::string& overrideDir);

    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore(SqliteSettingsStore&&) = delete;
    SqliteSettingsStore& operator=(SqliteSettingsStore&&) = delete;

    [[nodiscard]] bool hasKey(const std::string& key) const override;
    [[nodiscard]] std::int32_t getInt(const std::string& key) const override;
    [[nodiscard]] float getFloat(const std::string& key) const override;
    [[nodiscard]] std::string getString(const std::string& key) const override;

    void setInt(const std::string& key, std::int32_t value) override;
    void setFloat(const std::string& key, float value) override;
    void setString(const std::string& key, const std::string& value) override;
    void deleteKey(const std::string& key) override;

    // Writes are already durable; this only folds the write-ahead log back into the main file.
    void save() override;

    // The writes from beginBatch() to endBatch() go in one transaction and are durable together when
    // endBatch() returns, for one sync of the disk instead of one each: the defaults a first start writes.
    // Writes outside a batch stay durable when each returns. An open batch ends with the store.
    void beginBatch();
    void endBatch();

    // True when values last only for this run (the file could not be used or written).
    [[nodiscard]] bool inMemory() const { return inMemory_; }

    // The steps spent by the statement running on one connection, against its allowance.
    struct StepBudget {
        long allowed = defaultStatementSteps;
        long used = 0;
    };

  private:
    enum Stmt { Has, Get, Put, Delete, StmtCount };

    SqliteSettingsStore() = default;

    bool replaceDamaged(std::string& why);
    bool useCopyInMemory(std::string& why);
    void startEmptyInMemory(const std::string& why);
    bool moveToMemory(const std::string& why);
    bool adopt(sqlite3* db, std::string& why);
    int recoverFrom(const std::string& damagedPath);
    void close();
    [[nodiscard]] int kindOf(const std::string& key, std::int64_t& ival, std::string* sval) const;
    void put(const std::string& key, int kind, std::int64_t ival, const std::string* sval);
    void write(Stmt which, const std::string& key, const std::function<int(sqlite3_stmt*)>& bind);

    // A write of the open batch, to carry into memory should its commit fail.
    struct Batched {
        std::string key;
        int kind = 0;
        std::int64_t ival = 0;
        std::string sval;
        bool text = false;
        bool erase = false;
    };

    std::string path_;
    sqlite3* db_ = nullptr;
    std::array<sqlite3_stmt*, StmtCount> stmts_{};
    // Mutable: the reads are const, and stepping a statement spends from its allowance.
    mutable StepBudget budget_;
    bool inMemory_ = false;
    bool batch_ = false;
    std::vector<Batched> batched_;
};

} // namespace qb
