#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

class Object;
class TypeRegistry;

/// What copying a node tree needs: the copy of every object inside the copied tree.
class CopyContext {
public:
    /// Originals and their copies, sorted by original.
    using Copies = std::vector<std::pair<const Object*, Object*>>;

    CopyContext(const TypeRegistry& theRegistry, const Copies& theCopies) : registry(theRegistry), copies(theCopies) {}

    const TypeRegistry& registry;

    /// The copy of `original` when it lies inside the copied tree, else `original` itself.
    Object* Map(Object* original) const {
        const auto it = std::lower_bound(copies.begin(), copies.end(), original,
                                         [](const auto& entry, const Object* key) { return entry.first < key; });
        return it != copies.end() && it->first == original ? it->second : original;
    }

private:
    const Copies& copies;
};

}  // namespace platform
