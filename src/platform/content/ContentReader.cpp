/*
 * Turns the JSON text of a content file into an asset: a Template holding a node tree, or a data
 * asset of a registered type. Stages does the work in steps, namely parsing and checking the top
 * level, then building the nodes (or reading the whole data asset), then reading the component
 * fields. Two passes over the tree let a field refer to an object that comes later in the file.
 * The steps share one State; a failure is recorded in its ReadContext, ends the run and leaves the
 * asset null. Read simply runs all steps through Result.
 */
#include "platform/content/ContentReader.h"

#include <initializer_list>

#include "platform/content/JsonDocument.h"

#include "platform/content/Template.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/math/Rotation.h"

namespace platform {

namespace {

// Deeper trees than this are no real content; refusing them keeps the
// recursive reader (and the node destructor) off the end of the stack.
constexpr int kMaxNodeDepth = 256;

// Each structural key may appear once: both passes must see the same components.
class SeenKeys {
public:
    // The key's position in `known` picks its bit: "id", second in the node list, uses bit 2, so
    // its first sighting sets `seen` to 2 and the next one finds the bit set. Unknown keys count
    // as first, leaving it to the caller to reject them. Every call on one object must pass the
    // same list, with no more names than an unsigned has bits.
    bool First(std::string_view key, std::initializer_list<std::string_view> known) {
        unsigned bit = 1;
        for (std::string_view k : known) {
            if (k == key) {
                const bool first = !(seen & bit);
                seen |= bit;
                return first;
            }
            bit <<= 1;
        }
        return true;
    }

private:
    // One bit per known key of a single JSON object; each object needs a fresh SeenKeys.
    unsigned seen = 0;
};

// "templates/Car.json" gives "Car" and "a.b.json" gives "a.b". A leading dot is not taken for an
// extension, so ".json" stays whole.
std::string StemOf(std::string_view file) {
    const auto slash = file.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? file : file.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot));
}

// Builds the tree and then fills in its fields. One instance must serve both passes, BuildNode
// first, because the second takes its component types from the list the first one recorded.
class TreeReader {
public:
    TreeReader(ReadContext& theCtx, Template& theTempl) : ctx(theCtx), templ(theTempl) {}

    // Pass one: nodes, components and ids. Pass two (ReadFields) can then resolve
    // references to any object of the file, earlier or later in it.
    std::unique_ptr<Node> BuildNode(const JsonValue& value, const JsonPath& at, int depth) {
        if (!value.is_object()) return Nothing(content_detail::WrongKind(ctx, at, "a node object", value));
        // The root has depth 0, so 257 levels are accepted and the next one is refused.
        if (depth > kMaxNodeDepth) return Nothing(ctx.Fail(at, "nodes nested too deeply"));
        auto node = std::make_unique<Node>();
        SeenKeys seen;
        // Only noted in the loop and built after it, as the file may list the children before the
        // components.
        const JsonValue* children = nullptr;
        for (const JsonValue& v : value) {
            const std::string_view key = v.key();
            const JsonPath keyAt(at, key);
            if (!seen.First(key, {"name", "id", "active", "layer", "position", "rotation", "scale", "components",
                                  "children"}))
                return Nothing(ctx.Fail(keyAt, "the key '" + std::string(key) + "' is given twice"));
            if (key == "name") {
                if (!FieldTraits<std::string>::Read(v, node->name, ctx, keyAt)) return nullptr;
            } else if (key == "id") {
                if (!AddId(v, *node, keyAt)) return nullptr;
            } else if (key == "active") {
                bool active = true;
                if (!FieldTraits<bool>::Read(v, active, ctx, keyAt)) return nullptr;
                node->SetActive(active);
            } else if (key == "layer") {
                if (!FieldTraits<std::int32_t>::Read(v, node->layer, ctx, keyAt)) return nullptr;
                if (node->layer < 0 || node->layer > 31) return Nothing(ctx.Fail(keyAt, "a layer is 0 to 31"));
            } else if (key == "position" || key == "rotation" || key == "scale") {
                glm::vec3 xyz;
                if (!FieldTraits<glm::vec3>::Read(v, xyz, ctx, keyAt)) return nullptr;
                if (key == "position") {
                    node->setLocalPosition(xyz);
                } else if (key == "rotation") {
                    // The file gives three Euler angles; the node stores a quaternion.
                    node->setLocalRotation(QuaternionFromEuler(xyz));
                } else {
                    node->setLocalScale(xyz);
                }
            } else if (key == "components") {
                if (!v.is_array()) return Nothing(content_detail::WrongKind(ctx, keyAt, "an array", v));
                // Components are added in array order, so entry i of the array is component i of
                // the node, which ReadFields relies on.
                for (std::size_t i = 0; i < v.size(); ++i)
                    if (!BuildComponent(v[i], JsonPath(keyAt, i), *node)) return nullptr;
            } else if (key == "children") {
                if (!v.is_array()) return Nothing(content_detail::WrongKind(ctx, keyAt, "an array", v));
                children = &v;
            } else {
                return Nothing(ctx.Fail(keyAt, "unknown key '" + std::string(key) + "' of a node"));
            }
        }
        // Children after the node's own components, whatever the key order: pass two
        // reads the components' types back in that order.
        if (children) {
            const JsonPath listAt(at, "children");
            for (std::size_t i = 0; i < children->size(); ++i) {
                auto child = BuildNode((*children)[i], JsonPath(listAt, i), depth + 1);
                // One bad child discards the whole tree; a partly built one is never returned.
                if (!child) return nullptr;
                node->AddChild(std::move(child));
            }
        }
        return node;
    }

    // Pass two, walking the file and the built tree in step.
    bool ReadFields(const JsonValue& value, Node& node, const JsonPath& at) {
        // Kinds are not checked again here: BuildNode has already made sure that the components
        // and children are arrays and that the fields of a component are an object.
        if (const JsonValue* components = value.find("components")) {
            const JsonPath listAt(at, "components");
            for (std::size_t i = 0; i < components->size(); ++i) {
                const JsonValue& entry = (*components)[i];
                // Advances even for a component without fields. If the second of three has none,
                // the third must still get infos[2]; skipping the step would read it as the second
                // one's type.
                const TypeInfo* info = infos[nextInfo++];
                const JsonValue* fields = entry.find("fields");
                if (!fields) continue;
                const JsonPath entryAt(listAt, i);
                // The untyped pointer is understood only by the same TypeInfo, so conversion and
                // reading both go through `info`.
                void* data = info->componentData(node.components()[i].get());
                if (!info->ReadFields(data, *fields, ctx, JsonPath(entryAt, "fields"))) return false;
            }
        }
        if (const JsonValue* children = value.find("children")) {
            const JsonPath listAt(at, "children");
            // Child i of the array pairs with child i of the node because the first pass added
            // them in that order.
            for (std::size_t i = 0; i < children->size(); ++i)
                if (!ReadFields((*children)[i], *node.GetChild(i), JsonPath(listAt, i))) return false;
        }
        return true;
    }

private:
    // Lets a failed check be reported and turned into a null node in one return statement; the
    // bool is dropped.
    static std::unique_ptr<Node> Nothing(bool) { return nullptr; }

    // Records both directions: id to object for resolving references while reading, object to id
    // for the template. Nodes and components share one set of ids, so a node and a component
    // cannot use the same one. The addresses hold because objects stay in place on the heap when
    // their owner moves.
    bool AddId(const JsonValue& value, Object& object, const JsonPath& at) {
        if (!value.is_string()) return content_detail::WrongKind(ctx, at, "an id (string)", value);
        const std::string id(value.str());
        if (!ctx.ids.emplace(id, &object).second) return ctx.Fail(at, "the id '" + id + "' is given twice");
        templ.ids.emplace(&object, id);
        return true;
    }

    bool BuildComponent(const JsonValue& value, const JsonPath& at, Node& node) {
        if (!value.is_object()) return content_detail::WrongKind(ctx, at, "a component object", value);
        SeenKeys seen;
        // Duplicates are ruled out before any lookup, since find yields a single value and could
        // not show that there is a second.
        for (const JsonValue& v : value) {
            if (!seen.First(v.key(), {"type", "id", "enabled", "fields"}))
                return ctx.Fail(JsonPath(at, v.key()), "the key '" + std::string(v.key()) + "' is given twice");
        }
        // Looked up ahead of the other keys because the component must exist before its id or
        // enabled flag can be applied, wherever the type stands in the file.
        const JsonValue* type = value.find("type");
        if (!type) return ctx.Fail(at, "a component needs a type");
        const JsonPath typeAt(at, "type");
        if (!type->is_string()) return content_detail::WrongKind(ctx, typeAt, "a type name (string)", *type);
        const TypeInfo* info = ctx.registry.Find(type->str());
        // A registered type of another kind, such as a data asset, gets the same message as an
        // unregistered one.
        if (!info || info->kind != TypeKind::Component)
            return ctx.Fail(typeAt, "unknown component type '" + std::string(type->str()) + "'");
        if (!info->makeComponent) return ctx.Fail(typeAt, "the component type " + info->name + " is abstract");
        Component& component = node.AddComponent(info->makeComponent());
        // Exactly one entry per component added, or the second pass would pair types with the
        // wrong components.
        infos.push_back(info);
        for (const JsonValue& v : value) {
            const std::string_view key = v.key();
            const JsonPath keyAt(at, key);
            if (key == "type") continue;
            if (key == "id") {
                if (!AddId(v, component, keyAt)) return false;
            } else if (key == "enabled") {
                bool enabled = true;
                if (!FieldTraits<bool>::Read(v, enabled, ctx, keyAt)) return false;
                component.setEnabled(enabled);
            } else if (key == "fields") {
                // Only the kind is checked now. The values wait for the second pass, when every id
                // of the file is known.
                if (!v.is_object()) return content_detail::WrongKind(ctx, keyAt, "an object", v);
            } else {
                return ctx.Fail(keyAt, "unknown key '" + std::string(key) + "' of a component");
            }
        }
        return true;
    }

    ReadContext& ctx;
    Template& templ;
    // With component X on a node and Y on its child this is [X, Y], even if the file lists the
    // children first.
    std::vector<const TypeInfo*> infos;  // of every component, in file order
    // The next entry of `infos` that ReadFields will take; it runs on across the whole tree and is
    // not reset per node.
    std::size_t nextInfo = 0;
};

/// What the top of a content file holds: a node tree (root) or a data asset (its type
/// and fields).
struct TopLevel {
    // These point into the parsed document and are valid only as long as it is.
    const JsonValue* root = nullptr;
    const JsonValue* assetType = nullptr;
    const JsonValue* fields = nullptr;
};

// Sorts the top-level keys into `out` and rejects combinations that fit neither form. The kinds of
// the values are left to the code that reads each part.
bool ReadTopLevel(const JsonValue& doc, ReadContext& ctx, const JsonPath& top, TopLevel& out) {
    if (!doc.is_object()) return content_detail::WrongKind(ctx, top, "an object", doc);
    const JsonValue* format = doc.find("format");
    if (!format) return ctx.Fail(top, "no format version");
    // Tested before the other keys, so that a file in another format is reported by its version
    // and not by the first key unknown here. The number must be an integer: the string "1" is
    // refused.
    if (format->type() != JsonValue::Type::Integer || format->int64() != ContentReader::kFormatVersion)
        return ctx.Fail(JsonPath(top, "format"), "format version " + format->ToText() + " is not the version " +
                                                     std::to_string(ContentReader::kFormatVersion) + " this build reads");
    SeenKeys seen;
    for (const JsonValue& v : doc) {
        const std::string_view key = v.key();
        if (!seen.First(key, {"format", "root", "asset", "fields"}))
            return ctx.Fail(JsonPath(top, key), "the key '" + std::string(key) + "' is given twice");
        if (key == "root") {
            out.root = &v;
        } else if (key == "asset") {
            out.assetType = &v;
        } else if (key == "fields") {
            out.fields = &v;
        } else if (key != "format") {
            return ctx.Fail(JsonPath(top, key), "unknown key '" + std::string(key) + "' of a content file");
        }
    }
    // Stray fields beside a root are refused as well; fields on their own fail the next test, as
    // no type says how to read them.
    if (out.root && (out.assetType || out.fields))
        return ctx.Fail(top, "a file holds either a node tree (root) or a data asset (asset, fields), not both");
    if (!out.root && !out.assetType) return ctx.Fail(top, "a file needs a root node or an asset type");
    return true;
}

// Needs no second pass, as there is no tree whose objects must exist first. Missing fields are
// fine and leave the asset as its factory made it.
std::shared_ptr<Asset> ReadDataAsset(const TopLevel& file, ReadContext& ctx, const JsonPath& top) {
    const JsonPath typeAt(top, "asset");
    if (!file.assetType->is_string()) {
        content_detail::WrongKind(ctx, typeAt, "an asset type name (string)", *file.assetType);
        return nullptr;
    }
    const TypeInfo* info = ctx.registry.Find(file.assetType->str());
    if (!info || info->kind != TypeKind::DataAsset || !info->makeAsset) {
        ctx.Fail(typeAt, "unknown data asset type '" + std::string(file.assetType->str()) + "'");
        return nullptr;
    }
    std::shared_ptr<Asset> asset = info->makeAsset();
    if (file.fields &&
        !info->ReadFields(info->assetData(asset.get()), *file.fields, ctx, JsonPath(top, "fields")))
        return nullptr;
    // Handed over only on success; after an error the collected assets stay with the context and
    // go with it.
    asset->heldAssets = std::move(ctx.held);
    return asset;
}

}  // namespace

// Everything that must survive from one step to the next. Order of declaration matters: `ctx` is
// built from the member `file`, and `rootAt` from `top`. The reader keeps references to `ctx` and
// to the template, so both must stay in place while it is in use.
struct ContentReader::Stages::State {
    State(std::string theText, std::string theFile, AssetDatabase* assets, const TypeRegistry& registry)
        : text(std::move(theText)), file(std::move(theFile)), ctx(registry, file, assets) {}

    std::string text;  // the parsed document's strings point into it
    std::string file;
    ReadContext ctx;
    JsonDocument doc;
    const JsonPath top;
    const JsonPath rootAt{top, "root"};
    TopLevel parts;
    std::shared_ptr<Template> templ;
    std::unique_ptr<TreeReader> reader;
    std::unique_ptr<Node> tree;
    std::shared_ptr<Asset> asset;
    // The step the next call will run; it goes up by one per call until `done` is set.
    int stage = 0;
    // Set on success and failure alike; `asset` tells which it was.
    bool done = false;
};

ContentReader::Stages::Stages(std::string text, std::string file, AssetDatabase* assets, const TypeRegistry& registry)
    : state(std::make_unique<State>(std::move(text), std::move(file), assets, registry)) {}

// Defined here because State is a complete type only in this file, which the owning pointer needs
// in order to delete it.
ContentReader::Stages::~Stages() = default;

// True while there is more to do. A node tree returns true, true, false; a data asset true, false;
// an error returns false at the step that meets it. Further calls do nothing.
bool ContentReader::Stages::Next() {
    State& s = *state;
    if (s.done) return false;
    switch (s.stage++) {
        case 0: {
            std::string why;
            if (!s.doc.Parse(s.text, why)) {
                // The text has no structure to point into yet, so the path is empty and the
                // parser's message gives the place.
                s.ctx.Fail(JsonPath(), "malformed JSON at " + why);
                s.done = true;
            } else if (!ReadTopLevel(s.doc.root(), s.ctx, s.top, s.parts)) {
                s.done = true;
            }
            break;
        }
        case 1:
            // A data asset is read completely in this step and skips the last one.
            if (!s.parts.root) {
                s.asset = ReadDataAsset(s.parts, s.ctx, s.top);
                s.done = true;
                break;
            }
            // Pass one of a tree: its nodes, components and ids.
            s.templ = std::make_shared<Template>();
            s.reader = std::make_unique<TreeReader>(s.ctx, *s.templ);
            s.tree = s.reader->BuildNode(*s.parts.root, s.rootAt, 0);
            if (!s.tree) s.done = true;
            break;
        default:
            // Pass two: the fields, whose references may point anywhere in the tree.
            if (s.reader->ReadFields(*s.parts.root, *s.tree, s.rootAt)) {
                // The template gets its root only once all fields have been read, so a failure
                // does not publish a half-filled tree.
                s.templ->SetRoot(std::move(s.tree));
                s.templ->heldAssets = std::move(s.ctx.held);
                s.asset = s.templ;
            }
            s.done = true;
            break;
    }
    // Both kinds of asset get their path and name here. The name comes from the file, not from the
    // name of the root node.
    if (s.done && s.asset) {
        s.asset->path = s.file;
        s.asset->name = StemOf(s.file);
    }
    return !s.done;
}

// Runs whatever steps remain, so it may be called straight away or after some calls to Next, and
// repeated calls give the same asset. `error` is written only on failure.
std::shared_ptr<Asset> ContentReader::Stages::Result(std::string& error) {
    while (Next()) {
    }
    if (!state->asset) error = state->ctx.error();
    return state->asset;
}

std::shared_ptr<Asset> ContentReader::Read(std::string_view text, std::string_view file, AssetDatabase* assets,
                                           const TypeRegistry& registry, std::string& error) {
    // The views are copied because the stages must own the text that the parsed strings point
    // into.
    Stages stages{std::string(text), std::string(file), assets, registry};
    return stages.Result(error);
}

std::shared_ptr<Template> ContentReader::ReadTemplate(std::string_view text, std::string_view file,
                                                      AssetDatabase* assets) {
    std::string error;
    std::shared_ptr<Asset> asset = Read(text, file, assets, TypeRegistry::Global(), error);
    if (!asset) {
        Log::Error(error);
        return nullptr;
    }
    // A valid file may still hold a data asset; that is an error here, with its own message.
    auto templ = std::dynamic_pointer_cast<Template>(asset);
    if (!templ) Log::Error(std::string(file) + "#: a data asset, expected a node tree");
    return templ;
}

}  // namespace platform
