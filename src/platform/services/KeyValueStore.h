#pragma once

#include <string>

namespace platform {

/// A persistent map from text keys to text values. Every operation completes before
/// it returns; failures are logged and answered with the fallback or `false`.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    /// The value under `key`, or `fallback` when there is none.
    virtual std::string GetString(const std::string& key, const std::string& fallback = "") = 0;
    /// Stores `value` under `key`, replacing any earlier one. True once it is stored
    /// (on disk, for a persistent store); false, with an error logged, otherwise.
    virtual bool SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    /// Removes the entry; true when there was one.
    virtual bool DeleteKey(const std::string& key) = 0;
    /// Whether what is stored outlives the game: false for a save opened read-only,
    /// or an in-memory stand-in for a save that could not be opened.
    virtual bool Saves() const { return true; }
};

}  // namespace platform
