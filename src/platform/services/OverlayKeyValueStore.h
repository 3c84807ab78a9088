#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/KeyValueStore.h"

namespace platform {

/// A store that reads through to another one and keeps its own writes in memory: a
/// run that must not change the player's save (a shared solution played back) still
/// sees the player's settings and never writes them.
class OverlayKeyValueStore : public KeyValueStore {
public:
    explicit OverlayKeyValueStore(std::shared_ptr<KeyValueStore> under) : base(std::move(under)) {}

    std::string GetString(const std::string& key, const std::string& fallback = "") override;
    bool SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) override;
    bool DeleteKey(const std::string& key) override;

private:
    std::shared_ptr<KeyValueStore> base;
    /// The writes: a value, or none for a key deleted here.
    std::map<std::string, std::optional<std::string>> written;
};

}  // namespace platform
