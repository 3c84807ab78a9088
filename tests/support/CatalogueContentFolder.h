#pragma once

#include <filesystem>
#include <string>

#include "support/TempDataFolder.h"

namespace testing_support {

/// A temporary content folder holding the level fixtures (levels/, bodies/, and the
/// fixture car as templates/Car.json), with the catalogue description
/// levels/Catalogue.json over the fixture general level.
class CatalogueContentFolder {
public:
    CatalogueContentFolder();

    const std::filesystem::path& path() const { return temp.path(); }
    std::string root() const { return temp.path().string(); }
    void Write(const std::string& file, const std::string& text) const;
    std::string Read(const std::string& file) const;
    bool Exists(const std::string& file) const { return std::filesystem::exists(temp.path() / file); }

private:
    TempDataFolder temp;
};

}  // namespace testing_support
