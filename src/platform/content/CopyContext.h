#pragma once

#include <unordered_map>

namespace platform {

class Object;
class TypeRegistry;

/// What copying a node tree needs: the copy of every object inside the copied tree.
class CopyContext {
public:
    CopyContext(const TypeRegistry& theRegistry, const std::unordered_map<const Object*, Object*>& theCopies)
        : registry(theRegistry), copies(theCopies) {}

    const TypeRegistry& registry;

    /// The copy of `original` when it lies inside the copied tree, else `original` itself.
    Object* Map(Object* original) const {
        auto it = copies.find(original);
        return it == copies.end() ? original : it->second;
    }

private:
    const std::unordered_map<const Object*, Object*>& copies;
};

}  // namespace platform
