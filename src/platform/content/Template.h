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

    /// The tree; a template read on first use is read now (null, with the error
    /// logged, when its file turns out not to fit).
    Node* root() const {
        if (pendingRead) ReadNow();
        return rootNode.get();
    }
    void SetRoot(std::unique_ptr<Node> root) { rootNode = std::move(root); }
    std::unique_ptr<Node> TakeRoot() { return std::move(rootNode); }

    /// Makes this a template whose file is read the first time its root is asked for:
    /// `read` fills it in then. Start-up then costs no more than the templates it uses.
    void ReadOnFirstUse(std::function<void(Template&)> read) { pendingRead = std::move(read); }
    /// True until a template read on first use has been read.
    bool readPending() const { return static_cast<bool>(pendingRead); }

    /// The ids the file gave its nodes and components, kept so that saving writes them again.
    std::unordered_map<const Object*, std::string> ids;

private:
    void ReadNow() const {
        auto read = std::move(pendingRead);
        pendingRead = nullptr;
        read(const_cast<Template&>(*this));
    }

    std::unique_ptr<Node> rootNode;
    mutable std::function<void(Template&)> pendingRead;
};

}  // namespace platform
