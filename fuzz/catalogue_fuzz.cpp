// Feeds arbitrary bytes to the level catalogue's description reader. A refusal says
// why and names the file; an accepted description has the ranges the generator and
// the game flow rely on.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/GameTypes.h"
#include "game/catalogue/LevelCatalogueDescription.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Log.h"

namespace {
const platform::TypeRegistry& Registry() {
    static const platform::TypeRegistry& registry = [] () -> const platform::TypeRegistry& {
        platform::Log::SetSink([](const platform::LogEntry&) {});
        RegisterGameTypes(platform::TypeRegistry::Global());
        return platform::TypeRegistry::Global();
    }();
    return registry;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    LevelCatalogueDescription description;
    std::string error;
    if (!LevelCatalogueDescription::Parse(text, "levels/Catalogue.json", Registry(), description, error)) {
        if (error.find("levels/Catalogue.json") == std::string::npos) __builtin_trap();
        return 0;
    }
    for (const LevelCatalogueDescription::Level& level : description.levels) {
        if (level.environment < 0 || static_cast<std::size_t>(level.environment) >= description.environments.size())
            __builtin_trap();
    }
    return 0;
}
