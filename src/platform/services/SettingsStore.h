// The key-value settings store interface: one integer, float or text per key.
#pragma once

#include <cstdint>
#include <string>

namespace qb {

// The key-value settings store: per key one 32-bit integer, 32-bit float or text.
// An absent key (or one holding another type) reads as 0, 0.0 or "".
class SettingsStore {
  public:
    SettingsStore() = default;
    virtual ~SettingsStore() = default;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    SettingsStore(SettingsStore&&) = delete;
    SettingsStore& operator=(SettingsStore&&) = delete;

    [[nodiscard]] virtual bool hasKey(const std::string& key) const = 0;
    [[nodiscard]] virtual std::int32_t getInt(const std::string& key) const = 0;
    [[nodiscard]] virtual float getFloat(const std::string& key) const = 0;
    [[nodiscard]] virtual std::string getString(const std::string& key) const = 0;

    virtual void setInt(const std::string& key, std::int32_t value) = 0;
    virtual void setFloat(const std::string& key, float value) = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    virtual void deleteKey(const std::string& key) = 0;

    // Writes are durable when they return; save() is kept for callers that ask for it explicitly.
    virtual void save() = 0;
};

} // namespace qb
