/*
 * Sets up a temporary content folder from the test fixtures, and writes and reads text files in it
 * by relative path.
 */
#include "support/CatalogueContentFolder.h"

#include <fstream>
#include <sstream>

namespace testing_support {

CatalogueContentFolder::CatalogueContentFolder() {
    const std::filesystem::path fixtures = std::filesystem::path(CRASHROADS_SOURCE_DIR) / "tests" / "fixtures";
    const auto recursive = std::filesystem::copy_options::recursive;
    std::filesystem::copy(fixtures / "levels", temp.path() / "levels", recursive);
    std::filesystem::copy(fixtures / "bodies", temp.path() / "bodies", recursive);
    // copy_file does not create missing folders, so the target folder must exist first.
    std::filesystem::create_directories(temp.path() / "templates");
    std::filesystem::copy_file(fixtures / "levels" / "CarTemplate.json", temp.path() / "templates" / "Car.json");
}

// Creates missing parent folders and replaces an existing file; binary mode keeps line endings as
// given.
void CatalogueContentFolder::Write(const std::string& file, const std::string& text) const {
    const std::filesystem::path at = temp.path() / file;
    std::filesystem::create_directories(at.parent_path());
    std::ofstream(at, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string.
std::string CatalogueContentFolder::Read(const std::string& file) const {
    std::ifstream in(temp.path() / file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace testing_support
