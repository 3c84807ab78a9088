#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/content/AssetDatabase.h"
#include "platform/content/TypeRegistry.h"
#include "support/ContentTestTypes.h"
#include "support/SceneFixture.h"

namespace testing_support {

/// A scene fixture with the content test types declared and an asset database
/// over a fresh temporary content folder, removed afterwards.
class ContentFixture : public SceneFixture {
protected:
    ContentFixture();
    ~ContentFixture() override;

    /// Writes `text` to `path` under the content folder.
    void WriteFile(const std::string& path, const std::string& text);
    std::string ReadFile(const std::string& path) const;

    std::filesystem::path folder;
    std::unique_ptr<platform::AssetDatabase> assets;
};

}  // namespace testing_support
