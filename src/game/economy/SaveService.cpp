#include "game/economy/SaveService.h"

#include "platform/core/Log.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Services.h"

bool SaveService::Has(const std::string& key) {
    if (key.empty()) return false;
    return platform::Services::store().HasKey(key);
}

void SaveService::Delete(const std::string& key) {
    if (key.empty()) return;
    auto& store = platform::Services::store();
    if (!store.HasKey(key)) {
        Report("Key does not exist: " + key);
        return;
    }
    store.DeleteKey(key);
    Report("Key deleted successfully: " + key);
}

void SaveService::Write(const std::string& key, const std::string& text) {
    platform::Services::store().SetString(key, text);
}

std::string SaveService::Read(const std::string& key) { return platform::Services::store().GetString(key, ""); }

void SaveService::Report(const std::string& message) { platform::Log::Info(message); }
