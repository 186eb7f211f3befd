// Reading the stored entries at start-up, writing each change through, and the values' tagged form.
#include "platform/web/LocalStorageSettingsStore.h"

#include "platform/core/Log.h"

#include <emscripten.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace qb {

namespace {

// Every entry under the prefix as "key\0value\0" pairs in one malloc'ed block (the caller frees it);
// null when localStorage cannot be used.
// clang-format off
EM_JS(char*, qb_storage_load, (const char* prefix), {
    let parts = [];
    try {
        const p = UTF8ToString(prefix);
        const s = window.localStorage;
        for (let i = 0; i < s.length; i++) {
            const k = s.key(i);
            // The strict length test leaves out an entry named exactly like the prefix: its
            // remainder would be an empty key, which the constructor takes for the end of the
            // block.
            if (k !== null && k.length > p.length && k.startsWith(p)) {
                parts.push(k.substring(p.length), s.getItem(k));
            }
        }
    } catch (e) {
        // Merely reading window.localStorage can throw when storage is blocked. The 0 arrives in
        // C++ as the null that leaves persistent_ false.
        return 0;
    }
    let size = 1;
    const encoded = parts.map(function(t) {
        // Sizes are UTF-8 bytes plus the closing zero, not JavaScript characters: "é" has length 1
        // but needs 3 bytes here. The count starts at 1 for the zero that ends the block, so a
        // store without entries is a single zero byte.
        const n = lengthBytesUTF8(t) + 1;
        size += n;
        return [ t, n ];
    });
    const block = _malloc(size);
    let at = block;
    encoded.forEach(function(e) {
        stringToUTF8(e[0], at, e[1]);
        at += e[1];
    });
    HEAPU8[at] = 0;
    return block;
});
// clang-format on

// clang-format off
EM_JS(int, qb_storage_set, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(int, qb_storage_remove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

} // namespace

LocalStorageSettingsStore::LocalStorageSettingsStore(std::string prefix) : prefix_(std::move(prefix)) {
    char* block = qb_storage_load(prefix_.c_str());
    if (block == nullptr) {
        Log::error("localStorage is not available: settings last for this visit only");
        return;
    }
    persistent_ = true;
    // Pairs of key and value, each ended by a zero; an empty key ends the block (keys are never empty).
    const char* at = block;
    // With the prefix "p:" and the entry "p:vol" holding "i:3", the block is "vol\0i:3\0\0": the
    // key moves `at` by 4, the value by 4 more, and it then stands on the final zero.
    while (*at != '\0') {
        std::string key = at;
        at += key.size() + 1;
        const std::string stored = at;
        at += stored.size() + 1;
        Value v;
        // An entry that does not decode is left out of memory but stays in localStorage, so
        // hasKey() denies it until a write replaces it.
        if (decode(stored, v)) {
            values_[key] = v;
        }
    }
    std::free(block);
}

// `out` is assigned only on success. Two characters are enough, so "s:" is a valid empty string,
// while "i:" and "f:" fail further down for want of a number.
bool LocalStorageSettingsStore::decode(const std::string& stored, Value& out) {
    if (stored.size() < 2 || stored[1] != ':') {
        return false;
    }
    const std::string body = stored.substr(2);
    const char* begin = body.c_str();
    char* end = nullptr;
    // strtoll reports overflow through errno but never clears it, so an earlier error would
    // otherwise reject a good number.
    errno = 0;
    switch (stored[0]) {
    case 'i': {
        const long long n = std::strtoll(begin, &end, 10);
        // An empty body needs its own test, because strtoll then leaves `end` on the closing zero
        // as if all had been read. "12x" stops at the x and is refused; "2147483648" parses but is
        // one above the 32-bit maximum, so it is refused before the cast could change it.
        if (body.empty() || *end != '\0' || errno != 0 || n < std::numeric_limits<std::int32_t>::min() ||
            n > std::numeric_limits<std::int32_t>::max()) {
            return false;
        }
        out = static_cast<std::int32_t>(n);
        return true;
    }
    case 'f': {
        const float f = std::strtof(begin, &end);
        // No range test here: "1e99" is accepted as infinity, and the "inf" that encode() writes
        // for an infinite float reads back.
        if (body.empty() || *end != '\0') {
            return false;
        }
        out = f;
        return true;
    }
    case 's':
        out = body;
        return true;
    default:
        return false;
    }
}

std::string LocalStorageSettingsStore::encode(const Value& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        return "i:" + std::to_string(*i);
    }
    if (const auto* f = std::get_if<float>(&value)) {
        // Nine significant digits bring every float back exactly.
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(*f));
        return std::string("f:") + buf;
    }
    return "s:" + std::get<std::string>(value);
}

bool LocalStorageSettingsStore::hasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

// A getter answers only for the type last stored and converts nothing: after setFloat("a", 2),
// getInt("a") gives 0, the same as for a missing key. hasKey() tells a missing key from a stored
// zero.
std::int32_t LocalStorageSettingsStore::getInt(const std::string& key) const {
    const auto it = values_.find(key);
    const auto* v = it != values_.end() ? std::get_if<std::int32_t>(&it->second) : nullptr;
    return v != nullptr ? *v : 0;
}

float LocalStorageSettingsStore::getFloat(const std::string& key) const {
    const auto it = values_.find(key);
    const auto* v = it != values_.end() ? std::get_if<float>(&it->second) : nullptr;
    return v != nullptr ? *v : 0.0F;
}

std::string LocalStorageSettingsStore::getString(const std::string& key) const {
    const auto it = values_.find(key);
    const auto* v = it != values_.end() ? std::get_if<std::string>(&it->second) : nullptr;
    return v != nullptr ? *v : std::string();
}

// Memory is updated first, so the getters see the new value even when the page refuses it. The
// order of the conditions matters: storage is tried on every write while persistent_ holds, and
// warned_, tested last, only limits the log to one message.
void LocalStorageSettingsStore::write(const std::string& key, const Value& value) {
    values_[key] = value;
    if (persistent_ && qb_storage_set((prefix_ + key).c_str(), encode(value).c_str()) == 0 && !warned_) {
        // Quota exceeded or storage withdrawn: keep playing on the values in memory.
        warned_ = true;
        Log::error("Cannot write to localStorage: settings last for this visit only");
    }
}

void LocalStorageSettingsStore::setInt(const std::string& key, std::int32_t value) {
    write(key, value);
}
void LocalStorageSettingsStore::setFloat(const std::string& key, float value) {
    write(key, value);
}
void LocalStorageSettingsStore::setString(const std::string& key, const std::string& value) {
    write(key, value);
}

// Both copies must go: an entry left in localStorage would be loaded again by the next
// constructor. A key that does not exist is no error in either place.
void LocalStorageSettingsStore::deleteKey(const std::string& key) {
    values_.erase(key);
    if (persistent_) {
        qb_storage_remove((prefix_ + key).c_str());
    }
}

} // namespace qb
