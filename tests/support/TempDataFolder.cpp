/*
 * Ties a uniquely named temporary folder, and the application's use of it, to an object's
 * lifetime.
 */
#include "support/TempDataFolder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/services/Application.h"

namespace testing_support {

TempDataFolder::TempDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "crashroads-test-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so pattern holds the real name only afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    folder = pattern;
    platform::Application::SetDataFolder(folder);
}

TempDataFolder::~TempDataFolder() {
    platform::Application::SetDataFolder({});
    // With an error code, a failed removal does not throw from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

}  // namespace testing_support
