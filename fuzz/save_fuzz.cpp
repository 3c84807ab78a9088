// Feeds arbitrary bytes to the save service as the stored JSON text of a value, read
// as each type the game keeps (int, bool, string). Whatever it reads back stores as
// text that reads back as the same value; what it cannot read gives the default.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "game/economy/SaveService.h"
#include "platform/core/Log.h"
#include "platform/services/MemoryKeyValueStore.h"
#include "platform/services/Services.h"

namespace {

platform::MemoryKeyValueStore& Store() {
    static std::shared_ptr<platform::MemoryKeyValueStore> store = [] {
        platform::Log::SetSink([](const platform::LogEntry&) {});
        auto s = std::make_shared<platform::MemoryKeyValueStore>();
        platform::Services::SetStore(s);
        return s;
    }();
    return *store;
}

/// Reads `text` as T with two different defaults: equal answers mean it was read.
template <class T>
void ReadAs(const std::string& text, const T& first, const T& second) {
    Store().SetString("fuzz.Value", text);
    const T a = SaveService::Get<T>("fuzz.Value", first);
    const T b = SaveService::Get<T>("fuzz.Value", second);
    if (!(a == b)) {
        if (!(a == first) || !(b == second)) __builtin_trap();  // unread: the caller's default
        return;
    }
    SaveService::Set<T>("fuzz.Copy", a);
    if (!(SaveService::Get<T>("fuzz.Copy", first) == a) || !(SaveService::Get<T>("fuzz.Copy", second) == a))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ReadAs<int>(text, 0, 1);
    ReadAs<std::int32_t>(text, -7, 7);
    ReadAs<bool>(text, false, true);
    ReadAs<std::string>(text, "", "default");
    return 0;
}
