#include "platform/content/ContentReader.h"

#include <nlohmann/detail/input/json_sax.hpp>

#include "platform/content/Template.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/math/Rotation.h"

namespace platform {

namespace {

// Deeper trees than this are no real content; refusing them keeps the
// recursive reader (and the node destructor) off the end of the stack.
constexpr int kMaxNodeDepth = 256;

// The DOM parser, keeping the parser's message instead of throwing it.
class Parser : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    explicit Parser(Json& root) : json_sax_dom_parser(root, false) {}
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& ex) {
        message = ex.what();
        return false;
    }
    std::string message;
};

std::string StemOf(std::string_view file) {
    const auto slash = file.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? file : file.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot));
}

class TreeReader {
public:
    TreeReader(ReadContext& ctx, Template& templ) : ctx(ctx), templ(templ) {}

    // Pass one: nodes, components and ids. Pass two (ReadFields) can then resolve
    // references to any object of the file, earlier or later in it.
    std::unique_ptr<Node> BuildNode(const Json& value, const JsonPath& at, int depth) {
        if (!value.is_object()) return Nothing(content_detail::WrongKind(ctx, at, "a node object", value));
        if (depth > kMaxNodeDepth) return Nothing(ctx.Fail(at, "nodes nested too deeply"));
        auto node = std::make_unique<Node>();
        for (auto it = value.begin(); it != value.end(); ++it) {
            const std::string& key = it.key();
            const Json& v = it.value();
            const JsonPath keyAt(at, key);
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
                    node->setLocalRotation(QuaternionFromEuler(xyz));
                } else {
                    node->setLocalScale(xyz);
                }
            } else if (key == "components") {
                if (!v.is_array()) return Nothing(content_detail::WrongKind(ctx, keyAt, "an array", v));
                for (std::size_t i = 0; i < v.size(); ++i)
                    if (!BuildComponent(v[i], JsonPath(keyAt, i), *node)) return nullptr;
            } else if (key == "children") {
                if (!v.is_array()) return Nothing(content_detail::WrongKind(ctx, keyAt, "an array", v));
                for (std::size_t i = 0; i < v.size(); ++i) {
                    auto child = BuildNode(v[i], JsonPath(keyAt, i), depth + 1);
                    if (!child) return nullptr;
                    node->AddChild(std::move(child));
                }
            } else {
                return Nothing(ctx.Fail(keyAt, "unknown key '" + key + "' of a node"));
            }
        }
        return node;
    }

    // Pass two, walking the file and the built tree in step.
    bool ReadFields(const Json& value, Node& node, const JsonPath& at) {
        if (auto components = value.find("components"); components != value.end()) {
            const JsonPath listAt(at, "components");
            for (std::size_t i = 0; i < components->size(); ++i) {
                const Json& entry = (*components)[i];
                const TypeInfo* info = infos[nextInfo++];
                auto fields = entry.find("fields");
                if (fields == entry.end()) continue;
                const JsonPath entryAt(listAt, i);
                void* data = info->componentData(node.components()[i].get());
                if (!info->ReadFields(data, *fields, ctx, JsonPath(entryAt, "fields"))) return false;
            }
        }
        if (auto children = value.find("children"); children != value.end()) {
            const JsonPath listAt(at, "children");
            for (std::size_t i = 0; i < children->size(); ++i)
                if (!ReadFields((*children)[i], *node.GetChild(i), JsonPath(listAt, i))) return false;
        }
        return true;
    }

private:
    static std::unique_ptr<Node> Nothing(bool) { return nullptr; }

    bool AddId(const Json& value, Object& object, const JsonPath& at) {
        if (!value.is_string()) return content_detail::WrongKind(ctx, at, "an id (string)", value);
        const auto& id = value.get_ref<const std::string&>();
        if (!ctx.ids.emplace(id, &object).second) return ctx.Fail(at, "the id '" + id + "' is given twice");
        templ.ids.emplace(&object, id);
        return true;
    }

    bool BuildComponent(const Json& value, const JsonPath& at, Node& node) {
        if (!value.is_object()) return content_detail::WrongKind(ctx, at, "a component object", value);
        auto type = value.find("type");
        if (type == value.end()) return ctx.Fail(at, "a component needs a type");
        const JsonPath typeAt(at, "type");
        if (!type->is_string()) return content_detail::WrongKind(ctx, typeAt, "a type name (string)", *type);
        const TypeInfo* info = ctx.registry.Find(type->get_ref<const std::string&>());
        if (!info || info->kind != TypeKind::Component)
            return ctx.Fail(typeAt, "unknown component type '" + type->get_ref<const std::string&>() + "'");
        if (!info->makeComponent) return ctx.Fail(typeAt, "the component type " + info->name + " is abstract");
        Component& component = node.AddComponent(info->makeComponent());
        infos.push_back(info);
        for (auto it = value.begin(); it != value.end(); ++it) {
            const std::string& key = it.key();
            const JsonPath keyAt(at, key);
            if (key == "type") continue;
            if (key == "id") {
                if (!AddId(it.value(), component, keyAt)) return false;
            } else if (key == "enabled") {
                bool enabled = true;
                if (!FieldTraits<bool>::Read(it.value(), enabled, ctx, keyAt)) return false;
                component.setEnabled(enabled);
            } else if (key == "fields") {
                if (!it.value().is_object()) return content_detail::WrongKind(ctx, keyAt, "an object", it.value());
            } else {
                return ctx.Fail(keyAt, "unknown key '" + key + "' of a component");
            }
        }
        return true;
    }

    ReadContext& ctx;
    Template& templ;
    std::vector<const TypeInfo*> infos;  // of every component, in file order
    std::size_t nextInfo = 0;
};

std::shared_ptr<Asset> ReadDocument(const Json& doc, ReadContext& ctx) {
    const JsonPath top;
    if (!doc.is_object()) {
        content_detail::WrongKind(ctx, top, "an object", doc);
        return nullptr;
    }
    auto format = doc.find("format");
    if (format == doc.end()) {
        ctx.Fail(top, "no format version");
        return nullptr;
    }
    if (!format->is_number_integer() || format->get<std::int64_t>() != ContentReader::kFormatVersion ||
        (format->is_number_unsigned() && format->get<std::uint64_t>() > INT64_MAX)) {
        ctx.Fail(JsonPath(top, "format"), "format version " + format->dump() + " is not the version " +
                                              std::to_string(ContentReader::kFormatVersion) + " this build reads");
        return nullptr;
    }
    const Json* root = nullptr;
    const Json* assetType = nullptr;
    const Json* fields = nullptr;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        if (key == "root") {
            root = &it.value();
        } else if (key == "asset") {
            assetType = &it.value();
        } else if (key == "fields") {
            fields = &it.value();
        } else if (key != "format") {
            ctx.Fail(JsonPath(top, key), "unknown key '" + key + "' of a content file");
            return nullptr;
        }
    }
    if (root && (assetType || fields)) {
        ctx.Fail(top, "a file holds either a node tree (root) or a data asset (asset, fields), not both");
        return nullptr;
    }
    if (root) {
        auto templ = std::make_shared<Template>();
        TreeReader reader(ctx, *templ);
        const JsonPath rootAt(top, "root");
        auto tree = reader.BuildNode(*root, rootAt, 0);
        if (!tree || !reader.ReadFields(*root, *tree, rootAt)) return nullptr;
        templ->SetRoot(std::move(tree));
        return templ;
    }
    if (!assetType) {
        ctx.Fail(top, "a file needs a root node or an asset type");
        return nullptr;
    }
    const JsonPath typeAt(top, "asset");
    if (!assetType->is_string()) {
        content_detail::WrongKind(ctx, typeAt, "an asset type name (string)", *assetType);
        return nullptr;
    }
    const TypeInfo* info = ctx.registry.Find(assetType->get_ref<const std::string&>());
    if (!info || info->kind != TypeKind::DataAsset || !info->makeAsset) {
        ctx.Fail(typeAt, "unknown data asset type '" + assetType->get_ref<const std::string&>() + "'");
        return nullptr;
    }
    std::shared_ptr<Asset> asset = info->makeAsset();
    if (fields && !info->ReadFields(info->assetData(asset.get()), *fields, ctx, JsonPath(top, "fields"))) return nullptr;
    return asset;
}

}  // namespace

std::shared_ptr<Asset> ContentReader::Read(std::string_view text, std::string_view file, AssetDatabase* assets,
                                           const TypeRegistry& registry, std::string& error) {
    ReadContext ctx(registry, file, assets);
    Json doc;
    Parser parser(doc);
    if (!Json::sax_parse(text.begin(), text.end(), &parser)) {
        ctx.Fail(JsonPath(), "malformed JSON: " + (parser.message.empty() ? std::string("unreadable") : parser.message));
        error = ctx.error();
        return nullptr;
    }
    std::shared_ptr<Asset> asset = ReadDocument(doc, ctx);
    if (!asset) {
        error = ctx.error();
        return nullptr;
    }
    asset->path = std::string(file);
    asset->name = StemOf(file);
    return asset;
}

std::shared_ptr<Template> ContentReader::ReadTemplate(std::string_view text, std::string_view file,
                                                      AssetDatabase* assets) {
    std::string error;
    std::shared_ptr<Asset> asset = Read(text, file, assets, TypeRegistry::Global(), error);
    if (!asset) {
        Log::Error(error);
        return nullptr;
    }
    auto templ = std::dynamic_pointer_cast<Template>(asset);
    if (!templ) Log::Error(std::string(file) + "#: a data asset, expected a node tree");
    return templ;
}

}  // namespace platform
