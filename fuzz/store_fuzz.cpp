// Feeds arbitrary bytes to the save store as the save file itself (seeded with saves
// the game made). Opening never fails and loses nothing: a file it cannot read is
// moved aside whole, byte for byte, and a fresh store takes its place; reads, writes
// and deletes on whatever it opened then work or fail cleanly.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/SqliteKeyValueStore.h"

namespace fs = std::filesystem;

namespace {

// In memory where there is a tmpfs: the store syncs every write.
fs::path Folder() {
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    return base / ("crashroads-store-fuzz-" + std::to_string(getpid()));
}

std::vector<std::uint8_t> Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path folder = [] {
        platform::Log::SetSink([](const platform::LogEntry&) {});
        return Folder();
    }();
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / platform::SqliteKeyValueStore::fileName;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        auto store = platform::SqliteKeyValueStore::Open(folder);
        if (!store) __builtin_trap();  // a damaged file is set aside, never in the way
        // What was moved aside is the input, whole.
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("save.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos && Read(entry.path()) != std::vector<std::uint8_t>(data, data + size))
                __builtin_trap();
        }
        (void)store->GetString("progress.level", "");
        (void)store->HasKey("coins");
        if (store->SetString("fuzz.key", "value") && store->GetString("fuzz.key") != "value") __builtin_trap();
        (void)store->DeleteKey("coins");
    }
    return 0;
}
