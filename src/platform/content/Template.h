#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/Asset.h"
#include "platform/core/Node.h"

namespace platform {

/// A stored node tree that is copied into a scene (a car, a level, a widget).
/// Its nodes are detached: in no scene, so no hook of theirs ever runs.
class Template : public Asset {
public:
    Template() = default;
    explicit Template(std::unique_ptr<Node> root) : rootNode(std::move(root)) {}

    Node* root() const { return rootNode.get(); }
    void SetRoot(std::unique_ptr<Node> root) { rootNode = std::move(root); }

    /// The ids the file gave its nodes and components, kept so that saving writes them again.
    std::unordered_map<const Object*, std::string> ids;

private:
    std::unique_ptr<Node> rootNode;
};

}  // namespace platform
