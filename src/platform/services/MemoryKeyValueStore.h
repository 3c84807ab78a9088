#pragma once

#include <map>
#include <string>

#include "platform/services/KeyValueStore.h"

namespace platform {

/// A store that lives only as long as the process: for tests, and the fallback when
/// the save file cannot be opened.
class MemoryKeyValueStore : public KeyValueStore {
public:
    std::string GetString(const std::string& key, const std::string& fallback = "") override;
    bool SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) override;
    bool DeleteKey(const std::string& key) override;

    const std::map<std::string, std::string>& entries() const { return values; }

private:
    std::map<std::string, std::string> values;
};

}  // namespace platform
