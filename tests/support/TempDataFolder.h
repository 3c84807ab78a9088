#pragma once

#include <filesystem>

namespace testing_support {

/// A fresh, empty folder under the system's temporary folder, removed with everything
/// in it when the object goes. Also installed as the application's data folder while
/// it lives, so nothing a test writes lands in the player's files.
class TempDataFolder {
public:
    TempDataFolder();
    ~TempDataFolder();
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& path() const { return folder; }

private:
    std::filesystem::path folder;
};

}  // namespace testing_support
