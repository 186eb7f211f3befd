// How the store in memory keeps one value per key, and reads another type's key as zero.
#include "platform/standins/MemorySettingsStore.h"

namespace qb {

// Keeps one variant per key, so the type last written decides which getter finds the value.
// Getters look a key up without inserting it and treat a missing key and one of another type
// alike; hasKey() is true for the latter.
bool MemorySettingsStore::hasKey(const std::string& key) const {
    return values_.contains(key);
}

std::int32_t MemorySettingsStore::getInt(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return 0;
    }
    // get_if gives null for another type instead of throwing or converting: after setFloat() with
    // 1.5, getInt() returns 0, not 1.
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v != nullptr ? *v : 0;
}

float MemorySettingsStore::getFloat(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return 0.0F;
    }
    const auto* v = std::get_if<float>(&it->second);
    return v != nullptr ? *v : 0.0F;
}

std::string MemorySettingsStore::getString(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) {
        return {};
    }
    const auto* v = std::get_if<std::string>(&it->second);
    return v != nullptr ? *v : std::string{};
}

void MemorySettingsStore::setInt(const std::string& key, std::int32_t value) {
    // Creates a missing key, or replaces the old value together with its type.
    values_[key] = value;
}
void MemorySettingsStore::setFloat(const std::string& key, float value) {
    values_[key] = value;
}
void MemorySettingsStore::setString(const std::string& key, const std::string& value) {
    values_[key] = value;
}
void MemorySettingsStore::deleteKey(const std::string& key) {
    values_.erase(key);
}

} // namespace qb
