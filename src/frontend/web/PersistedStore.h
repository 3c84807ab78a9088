#pragma once

#include <memory>
#include <string>

#include "platform/services/KeyValueStore.h"

namespace frontend {

/// The browser's save store: the SQLite store on the page's in-memory file system,
/// whose data folder the page mounts from IndexedDB. A write is durable in the tab
/// when the inner store returns; each one then asks the page to copy the folder to
/// IndexedDB (the page runs one copy at a time and folds the requests that arrive
/// during it into one more), so a closed tab keeps what was written.
class PersistedStore : public platform::KeyValueStore {
public:
    explicit PersistedStore(std::shared_ptr<platform::KeyValueStore> inner) : inner(std::move(inner)) {}

    std::string GetString(const std::string& key, const std::string& fallback = "") override;
    bool SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) override;
    bool DeleteKey(const std::string& key) override;

    /// Asks the page to copy the data folder to IndexedDB.
    static void RequestPersist();

private:
    std::shared_ptr<platform::KeyValueStore> inner;
};

}  // namespace frontend
