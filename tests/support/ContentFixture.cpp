/*
 * Gives each test a content folder of its own, with helpers that write and read its files byte for
 * byte.
 */
#include "support/ContentFixture.h"

#include <fstream>
#include <random>
#include <sstream>

namespace testing_support {

ContentFixture::ContentFixture() {
    RegisterContentTestTypes(platform::TypeRegistry::Global());
    std::random_device device;
    folder = std::filesystem::temp_directory_path() / ("crashroads-content-" + std::to_string(device()));
    std::filesystem::create_directories(folder);
    assets = std::make_unique<platform::AssetDatabase>(folder.string());
}

ContentFixture::~ContentFixture() {
    assets.reset();
    std::error_code ec;
    // The error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(folder, ec);
}

void ContentFixture::WriteFile(const std::string& path, const std::string& text) {
    const auto file = folder / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string ContentFixture::ReadFile(const std::string& path) const {
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::ifstream in(folder / path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace testing_support
