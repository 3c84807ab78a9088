/*
 * Turns paths below one content folder into shared assets, and writes assets back to files. A
 * requested path is made canonical, and that key is looked up among the loaded assets, then among
 * the templates left for first use, before the file is read as JSON content or through a
 * registered loader. The maps and the stack of files being read live in a shared State, so a
 * template read late meets the same assets as its database. References met during a read come back
 * in through LoadForReference, which makes loading recursive. Errors travel up as text, and Load
 * or the deferred read logs them.
 */
#include "platform/content/AssetDatabase.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/content/ContentReader.h"
#include "platform/content/ContentWriter.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Scene.h"

namespace platform {

AssetDatabase::AssetDatabase(std::string root, const TypeRegistry& theRegistry)
    : state(std::make_shared<State>(std::move(root), theRegistry)) {}

AssetDatabase::AssetDatabase(std::string root) : AssetDatabase(std::move(root), TypeRegistry::Global()) {}

AssetDatabase::~AssetDatabase() {
    // A handle made for a deferred read shares the State without owning it, so its end must not
    // empty the cache of a database still in use.
    if (!owner) return;
    // Templates still to be read keep the state alive, and the cache may hold what owns
    // them (a scene holds its levels). From here on the state holds assets only while
    // somebody else does, which ends that circle; templates read later still share
    // every asset that is alive.
    for (auto& [key, asset] : state->cache) state->released[key] = asset;
    state->cache.clear();
    state->owned = false;
}

// A released entry whose asset has died locks to null, which callers take as not loaded, so the
// file is read again.
std::shared_ptr<Asset> AssetDatabase::State::Find(const std::string& key) const {
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    if (auto it = released.find(key); it != released.end()) return it->second.lock();
    return nullptr;
}

// Replaces whatever stood under the key. Once the owning database has gone only a weak pointer is
// stored, so the caller must hold the asset itself to keep it alive.
void AssetDatabase::State::Keep(const std::string& key, std::shared_ptr<Asset> asset) {
    if (owned) cache[key] = std::move(asset);
    else released[key] = asset;
}

// Treats the parts as a stack: "x//y/../z.json" pushes x, skips the empty part, pushes y, pops it
// at "..", pushes z.json and gives "x/z.json". The parts are views into `path`, so `out` must not
// be the string that `path` looks at; it is left untouched on failure.
bool AssetDatabase::NormalisePath(std::string_view path, std::string& out) {
    if (path.empty() || path.front() == '/') return false;
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // Nothing left to pop means the path climbs above the folder: "a/../../b" pops a, then
            // fails here.
            if (parts.empty()) return false;
            parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    // Paths such as "." or "a/.." name the folder itself, not a file in it.
    if (parts.empty()) return false;
    out.clear();
    for (auto part : parts) {
        if (!out.empty()) out += '/';
        out += part;
    }
    return true;
}

std::shared_ptr<Asset> AssetDatabase::Load(std::string_view path) {
    std::string error;
    std::shared_ptr<Asset> asset = LoadForReference(path, error);
    if (!asset) Log::Error(error);
    return asset;
}

std::shared_ptr<Asset> AssetDatabase::LoadForReference(std::string_view path, std::string& error) {
    std::string key;
    if (!NormalisePath(path, key)) {
        error = std::string(path) + "#: not a path inside the content folder";
        return nullptr;
    }
    if (std::shared_ptr<Asset> cached = state->Find(key)) return cached;
    // A template handed out for first use is not put in the cache, so it is found here, read or
    // not, for as long as somebody holds it. Once it has expired the file is loaded in the
    // ordinary way.
    if (auto it = state->onFirstUse.find(key); it != state->onFirstUse.end())
        if (std::shared_ptr<Template> pending = it->second.lock()) return pending;
    std::vector<std::string>& loading = state->loading;
    // An asset reaches the cache only after its whole file is read, so a loop would otherwise
    // recurse without end. If a.json refers to b.json and that back to a.json, the stack holds
    // both when a.json is asked for again, and the request is refused.
    if (std::find(loading.begin(), loading.end(), key) != loading.end()) {
        error = key + "#: the asset refers back to itself through its references";
        return nullptr;
    }
    loading.push_back(key);
    std::shared_ptr<Asset> asset = LoadFile(key, error);
    loading.pop_back();
    // Failures are not remembered: the next request for the path tries the file again.
    if (asset) state->Keep(key, asset);
    return asset;
}

std::shared_ptr<Template> AssetDatabase::LoadTemplateOnFirstUse(std::string_view path,
                                                                std::function<std::string(Template&)> check,
                                                                std::string& error) {
    std::string key;
    if (!NormalisePath(path, key)) {
        error = std::string(path) + "#: not a path inside the content folder";
        return nullptr;
    }
    if (std::shared_ptr<Asset> cached = state->Find(key)) {
        auto templ = std::dynamic_pointer_cast<Template>(cached);
        const Asset& found = *cached;
        if (!templ) error = key + "#: the asset is a " + state->registry.NameOf(typeid(found)) + ", expected a Template";
        return templ;
    }
    if (auto it = state->onFirstUse.find(key); it != state->onFirstUse.end())
        if (std::shared_ptr<Template> pending = it->second.lock()) return pending;
    std::error_code ec;
    // Only the file's existence is tested now, so a missing file is reported to the referring
    // file, while faults in its content surface at first use.
    if (!std::filesystem::is_regular_file(std::filesystem::path(state->rootFolder) / key, ec)) {
        error = key + "#: cannot read the file";
        return nullptr;
    }
    auto templ = std::make_shared<Template>();
    templ->path = key;
    templ->name = std::filesystem::path(key).stem().string();
    // Held by shared pointer because DeferredRead has unique_ptr members and cannot be copied;
    // copies of the lambda then also share one reading and its progress.
    auto reading = std::make_shared<DeferredRead>(state, key, std::move(check));
    templ->ReadOnFirstUse([reading](Template& self) { return reading->Step(self); });
    state->onFirstUse[key] = templ;
    return templ;
}

// The first call reads the file and, for JSON, goes straight on to the first stage; later calls do
// one stage each. A true result means the reading is over, not that it succeeded.
bool AssetDatabase::DeferredRead::Step(Template& templ) {
    std::string error;
    std::shared_ptr<Asset> asset;
    // On the stack of files being read for each part: references met in it that lead
    // back here are loops.
    shared->loading.push_back(path);
    if (!database) {
        // A handle on the state for as long as the reading lasts: the stages read
        // references through it.
        database.reset(new AssetDatabase(shared));
        std::string text;
        if (database->ReadText(path, text, error)) {
            if (IsJson(path)) {
                // The text moves into the stages because they outlive this call.
                stages = std::make_unique<ContentReader::Stages>(std::move(text), path, database.get(), shared->registry);
            } else {
                asset = database->LoadFromText(path, text, error);
            }
        }
    }
    // Without stages, the file was unreadable or not JSON, and everything is settled in this one
    // call.
    bool finished = !stages;
    if (stages) {
        finished = !stages->Next();
        if (finished) asset = stages->Result(error);
    }
    shared->loading.pop_back();
    if (!finished) return false;
    // The stages were given a raw pointer to the database, so they go first.
    stages.reset();
    database.reset();

    auto read = std::dynamic_pointer_cast<Template>(asset);
    if (asset && !read) {
        const Asset& found = *asset;
        error = path + "#: the asset is a " + shared->registry.NameOf(typeid(found)) + ", expected a Template";
    }
    if (read) {
        templ.SetRoot(read->TakeRoot());
        templ.ids = std::move(read->ids);
        if (!read->name.empty()) templ.name = read->name;
        const std::string verdict = check ? check(templ) : std::string();
        if (!verdict.empty()) {
            error = path + "#: " + verdict;
            templ.SetRoot(nullptr);
            templ.ids.clear();
        }
    }
    if (!error.empty()) Log::Error(error);
    return true;
}

bool AssetDatabase::IsJson(const std::string& path) {
    // The size test keeps the subtraction from wrapping on short paths. The match is
    // case-sensitive, so "a.JSON" goes to the file loaders.
    return path.size() >= 5 && path.compare(path.size() - 5, 5, ".json") == 0;
}

bool AssetDatabase::ReadText(const std::string& path, std::string& text, std::string& error) const {
    const std::string file = state->rootFolder + "/" + path;
    std::ifstream in(file, std::ios::binary);
    text.clear();
    // One read of the whole file where its size is known (content files are large:
    // a scene is megabytes), else through the stream.
    std::error_code notRegular;
    // Stays -1 when the size cannot be found, which selects the stream copy below.
    std::streamoff size = -1;
    if (in && std::filesystem::is_regular_file(file, notRegular) && in.seekg(0, std::ios::end)) {
        size = in.tellg();
        in.seekg(0, std::ios::beg);
    }
    if (in && size >= 0) {
        text.resize(static_cast<std::size_t>(size));
        // A short read sets the stream's fail state, so a partly read file is refused below. An
        // empty file skips the read and succeeds with empty text.
        if (size > 0) in.read(text.data(), size);
    } else {
        // This also clears a failed open, but seeking in a file that is not open fails again, so a
        // missing file still ends in the error below.
        in.clear();
        in.seekg(0, std::ios::beg);
        std::ostringstream bytes;
        if (in) bytes << in.rdbuf();
        text = bytes.str();
    }
    if (!in || in.bad()) {
        error = path + "#: cannot read the file";
        return false;
    }
    return true;
}

std::shared_ptr<Asset> AssetDatabase::LoadFromText(const std::string& path, const std::string& text,
                                                   std::string& error) {
    if (IsJson(path)) return ContentReader::Read(text, path, this, state->registry, error);
    const TypeRegistry::FileLoader* loader = state->registry.FindFileLoader(path);
    if (!loader) {
        error = path + "#: no loader is declared for this kind of file";
        return nullptr;
    }
    std::string why;
    // The loader sees only the text, so path and name are filled in afterwards; a name it set
    // itself is kept.
    std::shared_ptr<Asset> asset = (*loader)(text, why);
    if (!asset) {
        error = path + "#: " + (why.empty() ? std::string("the loader refused the file") : why);
        return nullptr;
    }
    asset->path = path;
    if (asset->name.empty()) asset->name = std::filesystem::path(path).stem().string();
    return asset;
}

std::shared_ptr<Asset> AssetDatabase::LoadFile(const std::string& path, std::string& error) {
    std::string text;
    if (!ReadText(path, text, error)) return nullptr;
    return LoadFromText(path, text, error);
}

bool AssetDatabase::Save(const Asset& asset, std::string_view path) {
    std::string key;
    if (!NormalisePath(path, key)) {
        Log::Error(std::string(path) + "#: not a path inside the content folder");
        return false;
    }
    std::string error;
    const std::string text = ContentWriter::Write(asset, state->registry, error);
    // Empty text is the writer's sign of failure, with the reason in `error`.
    if (text.empty()) {
        Log::Error("cannot save " + key + ": " + error);
        return false;
    }
    const std::filesystem::path file = std::filesystem::path(state->rootFolder) / key;
    std::error_code ec;
    // The error code keeps this from throwing and is not examined; the result of Save rests on the
    // write that follows.
    std::filesystem::create_directories(file.parent_path(), ec);
    if (!AtomicFile::Write(file, text, error)) {
        Log::Error(key + "#: " + error);
        return false;
    }
    return true;
}

// Changes the asset itself: its path is overwritten, its name only filled in when empty. Later
// requests find it ahead of any pending template under the same key, while holders of a replaced
// asset keep the old one.
void AssetDatabase::Add(std::string_view path, std::shared_ptr<Asset> asset) {
    std::string key;
    if (!asset || !NormalisePath(path, key)) {
        Log::Error(std::string(path) + "#: not a path inside the content folder, or no asset");
        return;
    }
    asset->path = key;
    if (asset->name.empty()) asset->name = std::filesystem::path(key).stem().string();
    state->Keep(key, std::move(asset));
}

Node* AssetDatabase::Instantiate(std::string_view path, Scene& scene, Node* parent) {
    std::shared_ptr<Template> templ = LoadTemplate(path);
    return templ ? &scene.Instantiate(*templ->root(), parent) : nullptr;
}

// `typeid` on the reference names the asset's actual type. The asset stays loaded, so asking for
// it later as the right type works without another read.
void AssetDatabase::ReportWrongType(std::string_view path, const Asset& asset, std::type_index wanted) const {
    Log::Error(std::string(path) + "#: the asset is a " + state->registry.NameOf(typeid(asset)) + ", expected a " +
               state->registry.NameOf(wanted));
}

bool AssetDatabase::IsLoaded(std::string_view path) const {
    std::string key;
    // Templates still waiting in the first-use map do not count, and a bad path is simply false,
    // with nothing logged.
    return NormalisePath(path, key) && state->Find(key) != nullptr;
}

}  // namespace platform
