/*
 * Keeps the first error met while reading a content file, prefixed with the file and JSON pointer,
 * and loads referenced assets through the database, turning a missing database or a failed load
 * into such an error.
 */
#include "platform/content/ReadContext.h"

#include "platform/content/AssetDatabase.h"

namespace platform {

bool ReadContext::Fail(const JsonPath& at, std::string_view what) {
    if (message.empty()) {
        message = file;
        message += '#';
        message += at.ToPointer();
        message += ": ";
        message += what;
    }
    return false;
}

std::shared_ptr<Asset> ReadContext::LoadAsset(const std::string& path, const JsonPath& at) {
    if (!assets) {
        Fail(at, "the asset '" + path + "' cannot be loaded without an asset database");
        return nullptr;
    }
    std::string error;
    std::shared_ptr<Asset> asset = assets->LoadForReference(path, error);
    if (!asset) Fail(at, "cannot load the asset '" + path + "': " + error);
    return asset;
}

}  // namespace platform
