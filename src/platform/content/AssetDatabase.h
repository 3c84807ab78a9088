#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/content/ContentReader.h"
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
    ~AssetDatabase();
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    const std::string& root() const { return state->rootFolder; }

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
    std::size_t loadedCount() const { return state->cache.size(); }
    /// Lets go of every asset (objects still referenced elsewhere live on).
    void Clear() { state->cache.clear(); }

    /// For references met while reading another file: like Load, but the error is
    /// handed back for the referring file's message instead of being logged.
    std::shared_ptr<Asset> LoadForReference(std::string_view path, std::string& error);
    /// For a reference to a template that is read when first used: the template at
    /// `path`, as loaded already or as a stand-in that reads the file on first use
    /// through this database's assets (which it keeps alive until then). Null with
    /// `error` set when there is no such file. `check` judges the template once read
    /// (an empty text: it fits), and its verdict is logged with the file's name.
    std::shared_ptr<Template> LoadTemplateOnFirstUse(std::string_view path,
                                                     std::function<std::string(Template&)> check, std::string& error);

    /// `path` made canonical ("a/./b/../c.json" is "a/c.json"); false when it is
    /// absolute or leaves the content folder.
    static bool NormalisePath(std::string_view path, std::string& out);

private:
    // What a database knows, shared with the templates it left to be read on first
    // use, so that they find the same assets when they are read.
    struct State {
        State(std::string root, const TypeRegistry& types) : rootFolder(std::move(root)), registry(types) {}
        std::string rootFolder;
        const TypeRegistry& registry;
        /// The asset loaded for `key`, if it is still alive.
        std::shared_ptr<Asset> Find(const std::string& key) const;
        void Keep(const std::string& key, std::shared_ptr<Asset> asset);

        std::unordered_map<std::string, std::shared_ptr<Asset>> cache;
        // Once the database has gone: what it had loaded, for as long as others hold it.
        std::unordered_map<std::string, std::weak_ptr<Asset>> released;
        bool owned = true;
        // Templates to be read on first use; their owners keep them (and this state) alive.
        std::unordered_map<std::string, std::weak_ptr<Template>> onFirstUse;
        std::vector<std::string> loading;  // files being read, innermost last
    };
    /// A handle on another database's state, for reading a template on first use; it
    /// leaves the state's assets alone when it goes.
    explicit AssetDatabase(std::shared_ptr<State> shared) : state(std::move(shared)), owner(false) {}

    void ReportWrongType(std::string_view path, const Asset& asset, std::type_index wanted) const;
    /// The whole file at `path`; false, with `error` set, when it cannot be read.
    bool ReadText(const std::string& path, std::string& text, std::string& error) const;
    static bool IsJson(const std::string& path);
    /// The asset in `text`, the file at `path`: content read, or another kind of file
    /// through its loader.
    std::shared_ptr<Asset> LoadFromText(const std::string& path, const std::string& text, std::string& error);
    std::shared_ptr<Asset> LoadFile(const std::string& path, std::string& error);

    /// The reading of a template left to be read on first use, a part per step.
    struct DeferredRead {
        DeferredRead(std::shared_ptr<State> theShared, std::string thePath, std::function<std::string(Template&)> judge)
            : shared(std::move(theShared)), path(std::move(thePath)), check(std::move(judge)) {}
        /// Reads the next part into `templ`; true once it is filled in (or refused, with
        /// the error logged).
        bool Step(Template& templ);

        std::shared_ptr<State> shared;
        std::string path;
        std::function<std::string(Template&)> check;
        std::unique_ptr<AssetDatabase> database;
        std::unique_ptr<ContentReader::Stages> stages;
    };

    std::shared_ptr<State> state;
    bool owner = true;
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
