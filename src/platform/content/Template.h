#pragma once

#include <functional>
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

    /// The tree; a template read on first use is read now, or what is left of its
    /// reading (null, with the error logged, when its file turns out not to fit).
    Node* root() const {
        while (pendingRead) ReadStep();
        return rootNode.get();
    }
    void SetRoot(std::unique_ptr<Node> root) { rootNode = std::move(root); }
    std::unique_ptr<Node> TakeRoot() { return std::move(rootNode); }

    /// Makes this a template whose file is read the first time its root is asked for,
    /// or ahead of that a part at a time: each call of `step` does the next part, the
    /// last fills the template in and returns true. Start-up then costs no more than
    /// the templates it uses.
    void ReadOnFirstUse(std::function<bool(Template&)> step) { pendingRead = std::move(step); }
    /// True until a template read on first use has been read.
    bool readPending() const { return static_cast<bool>(pendingRead); }
    /// Does the next part of a pending read; true once the template is read.
    bool ReadStep() const {
        if (!pendingRead) return true;
        // Out of the slot while it runs: the reading may ask for the root itself.
        auto step = std::move(pendingRead);
        pendingRead = nullptr;
        if (step(const_cast<Template&>(*this))) return true;
        pendingRead = std::move(step);
        return false;
    }

    /// The ids the file gave its nodes and components, kept so that saving writes them again.
    std::unordered_map<const Object*, std::string> ids;

private:
    std::unique_ptr<Node> rootNode;
    mutable std::function<bool(Template&)> pendingRead;
};

}  // namespace platform
