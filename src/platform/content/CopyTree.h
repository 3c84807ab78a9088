#pragma once

#include <memory>

namespace platform {

class Node;
class TypeRegistry;

/// A detached copy of `source` and everything below it: nodes with their name,
/// active flag, layer and local transform, and components with their declared
/// fields. References to objects inside the tree point to the copies, references
/// outside it stay, and asset references are shared. Components of undeclared
/// types cannot be copied: they are left out, with an error logged.
/// Scene::Instantiate puts such a copy into a scene.
std::unique_ptr<Node> CopyTree(const Node& source, const TypeRegistry& registry);
std::unique_ptr<Node> CopyTree(const Node& source);

}  // namespace platform
