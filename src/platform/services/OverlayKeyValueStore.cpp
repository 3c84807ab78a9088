/*
 * Looks in `written` first and asks `base` only about keys with no entry there.
 */
#include "platform/services/OverlayKeyValueStore.h"

namespace platform {

std::string OverlayKeyValueStore::GetString(const std::string& key, const std::string& fallback) {
    const auto found = written.find(key);
    if (found == written.end()) return base->GetString(key, fallback);
    // An entry without a value hides the key, even if `base` still holds it.
    return found->second ? *found->second : fallback;
}

bool OverlayKeyValueStore::SetString(const std::string& key, const std::string& value) {
    written[key] = value;
    return true;
}

bool OverlayKeyValueStore::HasKey(const std::string& key) {
    const auto found = written.find(key);
    if (found == written.end()) return base->HasKey(key);
    return found->second.has_value();
}

bool OverlayKeyValueStore::DeleteKey(const std::string& key) {
    // Asked before the marker is stored, because afterwards HasKey would answer false.
    const bool had = HasKey(key);
    written[key] = std::nullopt;
    return had;
}

}  // namespace platform
