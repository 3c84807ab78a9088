#include "platform/services/Application.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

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

/// The home folder of the account the game runs as, when it names an absolute one.
std::filesystem::path AccountHome() {
#if defined(__EMSCRIPTEN__)
    return {};
#else
    const passwd* account = ::getpwuid(::getuid());
    if (!account || !account->pw_dir) return {};
    std::filesystem::path p(account->pw_dir);
    return p.is_absolute() ? p : std::filesystem::path();
#endif
}

}  // namespace

std::filesystem::path Application::DefaultDataFolder() {
    std::filesystem::path base = FromEnvironment("XDG_DATA_HOME");
    if (base.empty()) {
        std::filesystem::path home = FromEnvironment("HOME");
        if (home.empty()) home = AccountHome();
        if (home.empty()) {
            // No user folder anywhere: the working folder keeps the game playable, said once.
            std::error_code ec;
            home = std::filesystem::current_path(ec);
            static bool told = false;
            if (!told) {
                told = true;
                Log::Warning("No home folder (HOME is unset and the account names none): the game keeps its data under " +
                             (home / ".local/share/crashroads/data").string());
            }
        }
        base = home / ".local" / "share";
    }
    return base / "crashroads" / "data";
}

std::filesystem::path Application::dataFolder() {
    return overrideFolder.empty() ? DefaultDataFolder() : overrideFolder;
}

void Application::SetDataFolder(const std::filesystem::path& folder) {
    // Absolute from the start, so what is saved does not depend on a later working folder.
    std::error_code ec;
    overrideFolder = folder.empty() ? folder : std::filesystem::absolute(folder, ec);
    if (ec) overrideFolder = folder;
}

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
