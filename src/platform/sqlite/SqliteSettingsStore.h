#pragma once

#include "platform/SettingsStore.h"

#include <array>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace qb {

// The settings store on disk: one SQLite file in WAL mode, every write committed and synced before it
// returns. A file that cannot be used is moved aside (never overwritten) and the store starts empty; if even
// that fails the store keeps its values in memory for the run. It never reports errors to the caller, only to
// the log.
class SqliteSettingsStore final : public SettingsStore {
  public:
    // Never returns null.
    static std::unique_ptr<SqliteSettingsStore> open(const std::string& filePath);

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

    // True when the file could not be used and values last only for this run.
    [[nodiscard]] bool inMemory() const { return inMemory_; }

  private:
    enum class Connect { Ok, Busy, Unusable };
    enum Stmt { Has, Get, Put, Delete, StmtCount };

    SqliteSettingsStore() = default;

    Connect connect(const std::string& path, std::string& why);
    void close();
    [[nodiscard]] int kindOf(const std::string& key, std::int64_t& ival, std::string* sval) const;
    void put(const std::string& key, int kind, std::int64_t ival, const std::string* sval);

    sqlite3* db_ = nullptr;
    std::array<sqlite3_stmt*, StmtCount> stmts_{};
    bool inMemory_ = false;
};

} // namespace qb
