#pragma once

#include "platform/services/MemoryKeyValueStore.h"

namespace testing_support {

/// An in-memory store whose writes fail while `broken` is set, as on a full disk;
/// reads keep answering with what it holds.
class BrokenStore : public platform::MemoryKeyValueStore {
public:
    bool SetString(const std::string& key, const std::string& value) override {
        ++writes;
        return !broken && MemoryKeyValueStore::SetString(key, value);
    }
    bool DeleteKey(const std::string& key) override { return !broken && MemoryKeyValueStore::DeleteKey(key); }

    bool broken = true;
    int writes = 0;
};

}  // namespace testing_support
