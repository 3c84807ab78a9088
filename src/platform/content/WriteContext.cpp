/*
 * Turns object pointers into the ids and asset paths that a saved file holds. AddObject registers
 * an object first; Reference then looks it up and, where its id was left empty, stores one from
 * NewId, so later references agree. Failures yield null and only the first message is kept, so
 * callers learn of them through failed().
 */
#include "platform/content/WriteContext.h"

#include "platform/content/TypeRegistry.h"
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"

namespace platform {

// Ids given here should all be added before the first Reference, since NewId avoids only those
// already in used.
void WriteContext::AddObject(const Object& object, std::string id) {
    if (!id.empty()) used.insert(id);
    ids[&object] = std::move(id);
}

Json WriteContext::Reference(const Object* object) {
    if (!object) return nullptr;
    auto it = ids.find(object);
    if (it == ids.end()) {
        Fail("a reference to an object outside the saved tree");
        return nullptr;
    }
    if (it->second.empty()) it->second = NewId(*object);
    return it->second;
}

Json WriteContext::AssetPath(const Asset* asset) {
    if (!asset) return nullptr;
    if (asset->path.empty() && asset->remadeOnLoad) return nullptr;
    if (asset->path.empty()) {
        Fail("a reference to an asset made in code, which has no path");
        return nullptr;
    }
    return asset->path;
}

const std::string& WriteContext::IdOf(const Object& object) const {
    static const std::string none;
    auto it = ids.find(&object);
    return it == ids.end() ? none : it->second;
}

std::string WriteContext::NewId(const Object& object) {
    std::string stem;
    if (auto* node = dynamic_cast<const Node*>(&object)) {
        stem = node->name;
    } else if (auto* component = dynamic_cast<const Component*>(&object)) {
        stem = component->node().name + "." + registry.NameOf(typeid(*component));
    }
    std::string id = stem;
    // With Wheel taken, the next node of that name gets Wheel#2, then Wheel#3.
    for (int n = 2; used.count(id); ++n) id = stem + "#" + std::to_string(n);
    used.insert(id);
    return id;
}

void WriteContext::Fail(const std::string& what) {
    if (message.empty()) message = where + ": " + what;
}

}  // namespace platform
