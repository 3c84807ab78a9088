#include "game/economy/SaveService.h"

#include <map>
#include <optional>

#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Services.h"

namespace {

// Texts the store has not taken yet, by key; no text: a delete still to make.
std::map<std::string, std::optional<std::string>> kept;
bool writesFailing = false;

platform::StaticReset reset([] {
    kept.clear();
    writesFailing = false;
});

}  // namespace

bool SaveService::Has(const std::string& key) {
    if (key.empty()) return false;
    if (auto it = kept.find(key); it != kept.end()) return it->second.has_value();
    return platform::Services::store().HasKey(key);
}

void SaveService::Delete(const std::string& key) {
    if (key.empty()) return;
    if (!Has(key)) {
        Report("Key does not exist: " + key);
        return;
    }
    auto& store = platform::Services::store();
    // A failed delete is kept like a failed write, so the entry does not come back.
    if (Flush() && (store.DeleteKey(key) || !store.HasKey(key))) {
        kept.erase(key);
    } else {
        kept[key] = std::nullopt;
        SetFailing(true);
    }
    Report("Key deleted successfully: " + key);
}

void SaveService::Write(const std::string& key, const std::string& text) {
    // The kept values go first, so the store never holds a newer value under an older one.
    if (Flush() && platform::Services::store().SetString(key, text)) return;
    kept[key] = text;
    SetFailing(true);
}

std::string SaveService::Read(const std::string& key) {
    if (auto it = kept.find(key); it != kept.end()) return it->second.value_or("");
    return platform::Services::store().GetString(key, "");
}

bool SaveService::IsSaving() { return kept.empty() && platform::Services::store().Saves(); }

bool SaveService::Flush() {
    auto& store = platform::Services::store();
    for (auto it = kept.begin(); it != kept.end();) {
        const bool done = it->second ? store.SetString(it->first, *it->second)
                                     : store.DeleteKey(it->first) || !store.HasKey(it->first);
        if (!done) return false;
        it = kept.erase(it);
    }
    SetFailing(false);
    return true;
}

void SaveService::SetFailing(bool failing) {
    if (failing == writesFailing) return;
    writesFailing = failing;
    // Errors, not information: the player's progress is at stake either way.
    platform::Log::Error(failing ? notSavingError : savingAgainError);
}

void SaveService::Report(const std::string& message) { platform::Log::Info(message); }

void SaveService::KeepAside(const std::string& key, const std::string& text, const std::string& why) {
    std::string aside = key + corruptSuffix;
    for (int n = 2; Has(aside) && Read(aside) != text; ++n) aside = key + corruptSuffix + "." + std::to_string(n);
    // What the player sees in the log: the start of the text, printable, and where it went.
    std::string shown;
    for (const char c : text.substr(0, 40)) shown += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (text.size() > 40) shown += "...";
    platform::Log::Warning(std::string(getDeserializationError) + " The saved value of " + key + " (" + shown +
                           ") cannot be read (" + why + "); it is kept as " + aside + ".");
    Write(aside, text);
    Delete(key);
}
