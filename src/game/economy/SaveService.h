#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

/// Typed persistence: every value the game keeps between runs is stored as its
/// compact JSON text under a text key of the platform's key-value store. Keys are
/// a class prefix, a point and the property name ("saveData.LastReachedLevel").
/// Nothing here throws; failures are logged and answered with the caller's default.
///
/// A value the store fails to take (a full disk, a save that opened read-only) is kept
/// here and read back from here, so the game goes on with what it meant to store; kept
/// values are written at the next write or Flush that the store takes. The failure is
/// logged once, and once more when it clears.
class SaveService {
public:
    /// Stores the JSON text of `value` under `key`, replacing any earlier entry.
    template <class T>
    static void Set(const std::string& key, const T& value);
    /// The value under `key`, or `defaultValue` when there is none or it cannot be read as T.
    /// A stored text that cannot be read as T is reported as a warning and moved aside to
    /// `key` + ".corrupt" (".corrupt.2" and on when that is taken), so that the next Set
    /// does not write over it unseen and the text stays for a person to look at.
    template <class T>
    static T Get(const std::string& key, const T& defaultValue);
    /// False for an empty key; otherwise whether the store holds an entry for it.
    static bool Has(const std::string& key);
    static void Delete(const std::string& key);

    /// Whether what the game stores now reaches the save: false while values are kept
    /// in memory only, or while the store cannot save at all.
    static bool IsSaving();
    /// Tries to write the kept values now; true when none is left.
    static bool Flush();

    static constexpr const char* notSavingError =
        "Progress is not being saved: the save store cannot be written; the game keeps its values until it can";
    static constexpr const char* savingAgainError = "Progress is being saved again: the kept values are written";

    static constexpr const char* setKeyError = "Set error: Key is null or empty.";
    static constexpr const char* setSerializationError = "Set error: Serialization error.";
    static constexpr const char* getKeyError = "Get error: Key is null or empty, returning default value.";
    static constexpr const char* getDeserializationError = "Get error: Deserialization error, returning default value.";
    static constexpr const char* corruptSuffix = ".corrupt";

private:
    static void Write(const std::string& key, const std::string& text);
    static std::string Read(const std::string& key);
    static void Report(const std::string& message);
    /// Moves the unreadable `text` of `key` to its first free ".corrupt" key, with a warning.
    static void KeepAside(const std::string& key, const std::string& text, const std::string& why);
    /// Notes whether writes are failing; logs only when that changes.
    static void SetFailing(bool failing);

    /// The stored JSON as T; throws nlohmann::json::exception when it is not one.
    /// Stricter than nlohmann's own conversion: an int must be a JSON integer that
    /// fits, a bool a JSON boolean and a string a JSON string, so `true` never reads
    /// back as 1 and 3.5 never as 3.
    template <class T>
    static T Convert(const nlohmann::json& value);
};

template <class T>
T SaveService::Convert(const nlohmann::json& value) {
    using Json = nlohmann::json;
    const std::string kind = value.type_name();
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) throw Json::type_error::create(302, "type must be boolean, but is " + kind, &value);
        return value.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        static_assert(sizeof(T) < sizeof(std::int64_t) || std::is_signed_v<T>, "range check needs a narrower type");
        if (!value.is_number_integer())
            throw Json::type_error::create(302, "type must be an integer number, but is " + kind, &value);
        const bool fits = value.is_number_unsigned()
                              ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())
                              : value.get<std::int64_t>() >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                                    value.get<std::int64_t>() <= static_cast<std::int64_t>(std::numeric_limits<T>::max());
        if (!fits) throw Json::out_of_range::create(406, "number " + value.dump() + " is out of range", &value);
        return value.get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) throw Json::type_error::create(302, "type must be string, but is " + kind, &value);
        return value.get<std::string>();
    } else {
        return value.get<T>();
    }
}

template <class T>
void SaveService::Set(const std::string& key, const T& value) {
    if (key.empty()) {
        Report(setKeyError);
        return;
    }
    std::string text;
    try {
        text = nlohmann::json(value).dump();
    } catch (const nlohmann::json::exception& e) {
        Report(std::string(setSerializationError) + e.what());
        return;
    }
    Write(key, text);
}

template <class T>
T SaveService::Get(const std::string& key, const T& defaultValue) {
    if (key.empty()) {
        Report(getKeyError);
        return defaultValue;
    }
    const std::string text = Read(key);
    if (text.empty()) return defaultValue;
    try {
        return Convert<T>(nlohmann::json::parse(text));
    } catch (const nlohmann::json::exception& e) {
        KeepAside(key, text, e.what());
        return defaultValue;
    }
}
