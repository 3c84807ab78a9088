/*
 * Resolves the game's data folder and creates folders on request. An override wins; otherwise the
 * path is worked out from the environment on each call, so nothing is cached. A static reset
 * returns the override, frame rate and quit flags to their defaults.
 */
#include "platform/services/Application.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/Statics.h"

namespace platform {

namespace {

std::filesystem::path overrideFolder;

StaticReset reset([] {
    overrideFolder.clear();
    Application::setTargetFrameRate(Application::defaultFrameRate);
    Application::setCanQuit(false);
    // Withdrawing canQuit does not cancel a request already made, so that is cleared separately.
    Application::ClearQuitRequest();
});

std::filesystem::path FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset.
    if (!value || !*value) return {};
    std::filesystem::path p(value);
    // The base-directory convention ignores relative values.
    return p.is_absolute() ? p : std::filesystem::path();
}

}  // namespace

std::filesystem::path Application::DefaultDataFolder() {
    // XDG_DATA_HOME=/srv/data gives /srv/data/crashroads/data. With only HOME=/home/player, the
    // result is /home/player/.local/share/crashroads/data.
    std::filesystem::path base = FromEnvironment("XDG_DATA_HOME");
    if (base.empty()) {
        std::filesystem::path home = FromEnvironment("HOME");
        // Without a home there is no user folder to use; the working folder keeps the game playable.
        base = home.empty() ? std::filesystem::path(".local/share") : home / ".local" / "share";
    }
    return base / "crashroads" / "data";
}

std::filesystem::path Application::dataFolder() {
    return overrideFolder.empty() ? DefaultDataFolder() : overrideFolder;
}

void Application::SetDataFolder(const std::filesystem::path& folder) { overrideFolder = folder; }

bool Application::CreateFolder(const std::filesystem::path& folder) {
    if (folder.empty()) {
        Log::Error("Cannot create a folder with an empty name");
        return false;
    }
    // "data/../Screenshots" must not leave "data" behind as a side effect.
    const std::filesystem::path target = folder.lexically_normal();
    std::error_code ec;
    // The return value is ignored because it is also false when the folder already existed; the
    // error code and the check below decide instead.
    std::filesystem::create_directories(target, ec);
    if (ec) {
        Log::Error("Cannot create folder " + target.string() + ": " + ec.message());
        return false;
    }
    if (!std::filesystem::is_directory(target, ec)) {
        Log::Error("Cannot create folder " + target.string() + ": a file of that name is in the way");
        return false;
    }
    return true;
}

}  // namespace platform
