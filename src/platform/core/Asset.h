#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

/// Base of content objects shared by reference rather than placed in a scene:
/// templates, data assets, materials, meshes, sprites, audio clips. The asset
/// database loads each once and hands out the same object wherever it is referenced.
class Asset : public Object {
public:
    /// Path under content/ it was loaded from; empty for assets made in code.
    std::string path;
    std::string name;
    /// Assets its file names through Ref fields (which do not own), kept alive with it.
    std::vector<std::shared_ptr<Asset>> heldAssets;
    /// Made in code by a component that makes it again whenever its node is created
    /// (a procedural mesh): a reference to it is saved as null instead of refusing the file.
    bool remadeOnLoad = false;
};

}  // namespace platform
