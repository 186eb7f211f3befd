// The settings store on the page's localStorage, one entry per key, each value tagged with its type.
#pragma once

#include "platform/services/SettingsStore.h"

#include <map>
#include <string>
#include <variant>

namespace qb {

// The settings store on the page's localStorage, one entry per key under a prefix, the value tagged with
// its type ("i:", "f:", "s:"). Every write goes straight through, so it survives a reload or a closed tab.
// Without localStorage (blocked storage, a sandboxed frame) the values live for this visit only.
class LocalStorageSettingsStore final : public SettingsStore {
  public:
    explicit LocalStorageSettingsStore(std::string prefix = "quibbet:");

    [[nodiscard]] bool persistent() const { return persistent_; }

    [[nodiscard]] bool hasKey(const std::string& key) const override;
    [[nodiscard]] std::int32_t getInt(const std::string& key) const override;
    [[nodiscard]] float getFloat(const std::string& key) const override;
    [[nodiscard]] std::string getString(const std::string& key) const override;
    void setInt(const std::string& key, std::int32_t value) override;
    void setFloat(const std::string& key, float value) override;
    void setString(const std::string& key, const std::string& value) override;
    void deleteKey(const std::string& key) override;
    void save() override {}

    // Decodes one stored entry; false for a value this store did not write.
    using Value = std::variant<std::int32_t, float, std::string>;
    static bool decode(const std::string& stored, Value& out);
    static std::string encode(const Value& value);

  private:
    void write(const std::string& key, const Value& value);

    std::string prefix_;
    bool persistent_ = false;
    bool warned_ = false;
    std::map<std::string, Value> values_;
};

} // namespace qb
