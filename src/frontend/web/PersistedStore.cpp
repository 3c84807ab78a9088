/*
 * Forwards each call to the inner store and, after a write or delete that it reports as done, asks
 * the page to persist; reads ask for nothing.
 */
#include "frontend/web/PersistedStore.h"

#include <emscripten/emscripten.h>

namespace frontend {

std::string PersistedStore::GetString(const std::string& key, const std::string& fallback) {
    return inner->GetString(key, fallback);
}

bool PersistedStore::SetString(const std::string& key, const std::string& value) {
    const bool stored = inner->SetString(key, value);
    if (stored) RequestPersist();
    return stored;
}

bool PersistedStore::HasKey(const std::string& key) { return inner->HasKey(key); }

bool PersistedStore::DeleteKey(const std::string& key) {
    const bool removed = inner->DeleteKey(key);
    if (removed) RequestPersist();
    return removed;
}

void PersistedStore::RequestPersist() {
    // The hook is looked up at each call, so a page without it just gets no copy.
    EM_ASM({
        if (Module.crashroadsPersist) Module.crashroadsPersist();
    });
}

}  // namespace frontend
