// Feeds arbitrary bytes to the content loader as the text of a content file.
// Whatever it accepts must also copy into a scene, save, and read back.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "platform/content/AssetDatabase.h"
#include "platform/content/ContentReader.h"
#include "platform/content/ContentWriter.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "support/ContentTestTypes.h"

using namespace platform;

namespace {

// A content folder with one asset of each kind for the input to refer to.
AssetDatabase& Assets() {
    static AssetDatabase* assets = [] {
        testing_support::RegisterContentTestTypes(TypeRegistry::Global());
        Log::SetSink([](const LogEntry&) {});
        const auto folder = std::filesystem::temp_directory_path() / ("crashroads-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "events");
        std::filesystem::create_directories(folder / "templates");
        std::filesystem::create_directories(folder / "sounds");
        std::ofstream(folder / "events/OnTap.json") << R"({"format": 1, "asset": "TestEvent"})";
        std::ofstream(folder / "templates/Slot.json")
            << R"({"format": 1, "root": {"name": "Slot", "components": [{"type": "TestSlot"}]}})";
        std::ofstream(folder / "sounds/Brake.clip") << "skrrt";
        return new AssetDatabase(folder.string());
    }();
    return *assets;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    AssetDatabase& assets = Assets();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::shared_ptr<Asset> asset = ContentReader::Read(text, "fuzz.json", &assets, TypeRegistry::Global(), error);
    if (!asset) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    if (auto* templ = dynamic_cast<Template*>(asset.get())) {
        Scene scene;
        Node& copy = scene.Instantiate(*templ->root());
        scene.RunStart();
        scene.DestroyImmediate(&copy);
    }
    const std::string saved = ContentWriter::Write(*asset, TypeRegistry::Global(), error);
    if (saved.empty()) __builtin_trap();  // what was read can be written
    if (!ContentReader::Read(saved, "saved.json", &assets, TypeRegistry::Global(), error)) __builtin_trap();
    return 0;
}
