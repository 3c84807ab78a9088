#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/content/JsonText.h"

namespace platform {

class Asset;
class Object;
class TypeRegistry;

/// What saving needs: the ids of the objects being saved and the first error met.
class WriteContext {
public:
    explicit WriteContext(const TypeRegistry& theRegistry) : registry(theRegistry) {}

    const TypeRegistry& registry;

    /// Makes `object` part of what is saved, under `id` (an empty id is chosen on first reference).
    void AddObject(const Object& object, std::string id);
    /// The id a reference to `object` is written as; gives it one if it has none yet.
    /// A reference to an object outside what is saved is an error.
    Json Reference(const Object* object);
    /// The path of a referenced asset; an asset made in code has none, an error.
    Json AssetPath(const Asset* asset);
    /// The id `object` is saved under, empty when it needs none.
    const std::string& IdOf(const Object& object) const;

    /// Where the writer is, for error messages (the JSON pointer of the object being written).
    std::string where;
    void Fail(const std::string& what);
    bool failed() const { return !message.empty(); }
    const std::string& error() const { return message; }

private:
    std::string NewId(const Object& object);

    std::unordered_map<const Object*, std::string> ids;
    std::unordered_set<std::string> used;
    std::string message;
};

}  // namespace platform
