#pragma once

#include <map>
#include <string>

#include "platform/services/KeyValueStore.h"

namespace platform {

/// A store that lives only as long as the process: for tests, and the fallback when
/// the save file cannot be opened.
class MemoryKeyValueStore : public KeyValueStore {
public:
    /// `standsInForSave`: what Saves() answers; false for the fallback of a save that
    /// could not be opened, true for tests, which play as if it were the save.
    explicit MemoryKeyValueStore(bool standsInForSave = true) : savesValues(standsInForSave) {}

    std::string GetString(const std::string& key, const std::string& fallback = "") override;
    bool SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) override;
    bool DeleteKey(const std::string& key) override;
    bool Saves() const override { return savesValues; }

    const std::map<std::string, std::string>& entries() const { return values; }

private:
    std::map<std::string, std::string> values;
    bool savesValues = true;
};

}  // namespace platform
