#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/content/JsonPath.h"

namespace platform {

class Asset;
class AssetDatabase;
class Object;
class TypeRegistry;

/// What reading one content file needs: the registry, the file's objects by id,
/// the asset database for references by path, and the first error met.
class ReadContext {
public:
    ReadContext(const TypeRegistry& theRegistry, std::string_view theFile, AssetDatabase* theAssets)
        : registry(theRegistry), file(theFile), assets(theAssets) {}

    const TypeRegistry& registry;
    /// Nodes and components of the file by the ids given in it.
    std::unordered_map<std::string, Object*> ids;

    /// Records the error (the first one wins) and returns false, for `return ctx.Fail(...)`.
    bool Fail(const JsonPath& at, std::string_view what);
    bool failed() const { return !message.empty(); }
    /// "file#/json/pointer: what is wrong".
    const std::string& error() const { return message; }

    /// Assets the file references through Ref fields, which do not own them; the
    /// asset read keeps them alive (Asset::heldAssets).
    std::vector<std::shared_ptr<Asset>> held;

    /// The asset at `path` under the content folder, loaded once; null after a Fail.
    std::shared_ptr<Asset> LoadAsset(const std::string& path, const JsonPath& at);

private:
    std::string file;
    AssetDatabase* assets;
    std::string message;
};

}  // namespace platform
