#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/content/Template.h"
#include "platform/core/Asset.h"
#include "platform/core/Log.h"

namespace platform {

class Scene;
class TypeRegistry;

/// Loads the assets under one content folder, each once: every request and every
/// reference to a path gets the same shared object while the database holds it.
/// Paths are relative to the folder, '/'-separated ("templates/Car.json").
class AssetDatabase {
public:
    explicit AssetDatabase(std::string root, const TypeRegistry& registry);
    /// With the global registry.
    explicit AssetDatabase(std::string root);

    const std::string& root() const { return rootFolder; }

    /// The asset at `path`, loaded on first request; null, with one error logged,
    /// when the file is missing or does not fit the registry.
    std::shared_ptr<Asset> Load(std::string_view path);
    /// Same, and null (with an error) when the asset is not a T.
    template <class T>
    std::shared_ptr<T> Load(std::string_view path);
    std::shared_ptr<Template> LoadTemplate(std::string_view path) { return Load<Template>(path); }
    /// Loads the template at `path` and copies it into `scene` under `parent` (the game
    /// scene, a level); null, with nothing added to the scene, when it cannot be loaded.
    Node* Instantiate(std::string_view path, Scene& scene, Node* parent = nullptr);

    /// Writes `asset` as a content file at `path`; false, with an error logged, when it cannot.
    bool Save(const Asset& asset, std::string_view path);
    /// Makes an asset built in code available under `path`, as if loaded from there.
    void Add(std::string_view path, std::shared_ptr<Asset> asset);
    bool IsLoaded(std::string_view path) const;
    std::size_t loadedCount() const { return cache.size(); }
    /// Lets go of every asset (objects still referenced elsewhere live on).
    void Clear() { cache.clear(); }

    /// For references met while reading another file: like Load, but the error is
    /// handed back for the referring file's message instead of being logged.
    std::shared_ptr<Asset> LoadForReference(std::string_view path, std::string& error);

    /// `path` made canonical ("a/./b/../c.json" is "a/c.json"); false when it is
    /// absolute or leaves the content folder.
    static bool NormalisePath(std::string_view path, std::string& out);

private:
    void ReportWrongType(std::string_view path, const Asset& asset, std::type_index wanted) const;
    std::shared_ptr<Asset> LoadFile(const std::string& path, std::string& error);

    std::string rootFolder;
    const TypeRegistry& registry;
    std::unordered_map<std::string, std::shared_ptr<Asset>> cache;
    std::vector<std::string> loading;  // files being read, innermost last
};

template <class T>
std::shared_ptr<T> AssetDatabase::Load(std::string_view path) {
    std::shared_ptr<Asset> asset = Load(path);
    if (!asset) return nullptr;
    auto typed = std::dynamic_pointer_cast<T>(asset);
    if (!typed) ReportWrongType(path, *asset, typeid(T));
    return typed;
}

}  // namespace platform
