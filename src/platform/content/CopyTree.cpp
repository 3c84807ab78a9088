/*
 * Copies a node tree in two passes. Build creates the nodes and components and records each
 * original beside its copy; CopyFields then fills in the declared fields, with CopyContext turning
 * references to recorded originals into references to their copies. The result belongs to the
 * caller, and Scene::Instantiate attaches such a copy to the scene. Reserve comes first and just
 * saves the vectors from growing.
 */
#include "platform/content/CopyTree.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/content/TemplateRef.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace platform {

namespace {

// Serves one copy. Its lists hold plain pointers into the source and into the tree that Build
// returns, so both trees must stay alive until CopyFields is done.
class TreeCopier {
public:
    explicit TreeCopier(const TypeRegistry& theRegistry) : registry(theRegistry) {}

    // Pass one builds every node and component, so that pass two can point
    // references at copies that come later in the tree.
    std::unique_ptr<Node> Build(const Node& source) {
        auto copy = std::make_unique<Node>(source.name);
        copy->layer = source.layer;
        copy->setLocalPosition(source.localPosition());
        copy->setLocalRotation(source.localRotation());
        copy->setLocalScale(source.localScale());
        copy->SetActive(source.activeSelf());
        // Nodes are recorded as well as components, since a field may refer to either.
        copies.emplace_back(&source, copy.get());
        for (auto& component : source.components()) {
            const Component& original = *component;
            if (original.madeAtRunTime) continue;  // the copy's own builder makes it again
            const TypeInfo* info = registry.Find(typeid(original));
            // A declared type without a factory is left out like an undeclared one. No entry is
            // recorded for it, so a reference to it keeps pointing at the original.
            if (!info || !info->makeComponent) {
                Skip(*component);
                continue;
            }
            auto made = info->makeComponent();
            made->setEnabled(component->enabled());
            Component& added = copy->AddComponent(std::move(made));
            copies.emplace_back(component.get(), &added);
            pairs.push_back({component.get(), &added, info});
        }
        for (auto& child : source.children()) copy->AddChild(Build(*child));
        return copy;
    }

    void CopyFields() {
        // CopyContext::Map does a binary search by original, which needs this order; Build added
        // the entries in tree order.
        std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        CopyContext ctx(registry, copies);
        for (auto& [from, to, info] : pairs)
            info->CopyFields(info->componentData(const_cast<Component*>(from)), info->componentData(to), ctx);
        // A loop of its own, so that CopiedFrom runs when all copied components have their fields,
        // including those later in the tree.
        for (auto& [from, to, info] : pairs) to->CopiedFrom(*from);
    }

    /// Room for every node and component of `source`, counted first.
    void Reserve(const Node& source) {
        // An upper bound: components that Build leaves out are counted too.
        std::size_t objects = 0;
        // A lambda cannot name itself, so it receives itself as `self` in order to recurse.
        auto count = [&objects](auto& self, const Node& n) -> void {
            objects += 1 + n.components().size();
            for (auto& child : n.children()) self(self, *child);
        };
        count(count, source);
        copies.reserve(objects);
        pairs.reserve(objects);
    }

private:
    struct Pair {
        const Component* from;
        Component* to;
        const TypeInfo* info;
    };

    // Logs a type once per copied tree: fifty components of one undeclared type give one error.
    void Skip(const Component& component) {
        const std::string name = registry.NameOf(typeid(component));
        for (auto& s : skipped)
            if (s == name) return;
        skipped.push_back(name);
        Log::Error("CopyTree: the component type " + name + " is not declared, so copies leave it out",
                   &component);
    }

    const TypeRegistry& registry;
    CopyContext::Copies copies;  // sorted before the fields are copied
    std::vector<Pair> pairs;
    std::vector<std::string> skipped;
};

}  // namespace

std::unique_ptr<Node> CopyTree(const Node& source, const TypeRegistry& registry) {
    TreeCopier copier(registry);
    copier.Reserve(source);
    auto copy = copier.Build(source);
    copier.CopyFields();
    return copy;
}

std::unique_ptr<Node> CopyTree(const Node& source) { return CopyTree(source, TypeRegistry::Global()); }

Node& Scene::Instantiate(const Node& templ, Node* parent) { return Attach(CopyTree(templ), parent); }

namespace content_detail {

Node* InstantiateTemplate(Scene& scene, const Template* templ, Node* parent) {
    // Checked here because Scene::Instantiate takes a reference and so needs a real node.
    if (!templ || !templ->root()) {
        Log::Error("Instantiate: the template reference is empty");
        return nullptr;
    }
    return &scene.Instantiate(*templ->root(), parent);
}

}  // namespace content_detail

}  // namespace platform
