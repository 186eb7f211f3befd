// A settings store in memory, for tests and for a run whose disk store could not be opened.
#pragma once

#include "platform/services/SettingsStore.h"

#include <map>
#include <variant>

namespace qb {

// Volatile store for tests and for a run whose disk store could not be opened.
class MemorySettingsStore final : public SettingsStore {
  public:
    [[nodiscard]] bool hasKey(const std::string& key) const override;
    [[nodiscard]] std::int32_t getInt(const std::string& key) const override;
    [[nodiscard]] float getFloat(const std::string& key) const override;
    [[nodiscard]] std::string getString(const std::string& key) const override;
    void setInt(const std::string& key, std::int32_t value) override;
    void setFloat(const std::string& key, float value) override;
    void setString(const std::string& key, const std::string& value) override;
    void deleteKey(const std::string& key) override;
    void save() override { ++saves_; }

    [[nodiscard]] int saveCount() const { return saves_; }
    // Forgets every key, as on a fresh install.
    void clear() { values_.clear(); }

  private:
    std::map<std::string, std::variant<std::int32_t, float, std::string>> values_;
    int saves_ = 0;
};

} // namespace qb
