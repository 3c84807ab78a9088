/*
 * Answers from one ordered map, and SetString reports success every time.
 */
#include "platform/services/MemoryKeyValueStore.h"

namespace platform {

std::string MemoryKeyValueStore::GetString(const std::string& key, const std::string& fallback) {
    // Presence decides, not content: a stored empty string is returned rather than the fallback.
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}

bool MemoryKeyValueStore::SetString(const std::string& key, const std::string& value) {
    values[key] = value;
    return true;
}

bool MemoryKeyValueStore::HasKey(const std::string& key) { return values.count(key) != 0; }

bool MemoryKeyValueStore::DeleteKey(const std::string& key) { return values.erase(key) != 0; }

}  // namespace platform
