/*
 * Turns a template or a data asset into the JSON text of a content file. A tree is walked three
 * times over one WriteContext: Register hands over its nodes and saved components, WriteFields
 * turns the component fields into JSON and may give referenced objects their ids, and Assemble
 * builds the document from those stored fields and the settled ids. A data asset has no tree, so
 * one call of its type's WriteFields does the work. PrintValue then lays the finished document
 * out. A fault ends the work with an empty string and the message in `error`.
 */
#include "platform/content/ContentWriter.h"

#include <cmath>

#include "platform/content/ContentReader.h"
#include "platform/content/Template.h"
#include "platform/content/TypeRegistry.h"
#include "platform/math/Rotation.h"

namespace platform {

namespace {

Json Vec3ToJson(const glm::vec3& v) { return Json::array({FloatToJson(v.x), FloatToJson(v.y), FloatToJson(v.z)}); }

// Angles come back from the quaternion with float noise (90 reads 89.99999):
// a thousandth of a degree is finer than any content needs.
glm::vec3 CanonicalEuler(const glm::quat& rotation) {
    // An angle read as 89.99999 becomes 89999.99 when multiplied, rounds to 90000 and comes out as
    // 90.
    glm::vec3 e = EulerFromQuaternion(rotation);
    for (int i = 0; i < 3; ++i) {
        float r = std::round(e[i] * 1000.0f) / 1000.0f;
        // Rounding can reach a full turn: 359.9998 becomes 360, and folding it to 0 lets the
        // caller leave the rotation out.
        if (r >= 360.0f) r -= 360.0f;
        // The test also holds for negative zero, which -0.0001 rounds to, and swaps it for plain
        // zero so that no sign reaches the file.
        e[i] = r == 0.0f ? 0.0f : r;
    }
    return e;
}

// Holds what passes from one walk to the next. `infos` and `fields` get one entry per saved
// component, in walk order, and `next` is the place up to which Assemble has used them. An
// instance therefore serves one tree, written once.
class TreeWriter {
public:
    TreeWriter(WriteContext& theCtx, const std::unordered_map<const Object*, std::string>* theIds, std::string theFile)
        : ctx(theCtx), ids(theIds), file(std::move(theFile)) {}

    // Must cover the whole tree before WriteFields starts, because a field can refer to a node
    // that comes later in the walk. Components made at run time are not handed over, as they are
    // not saved either.
    void Register(const Node& node) {
        ctx.AddObject(node, KnownId(node));
        for (auto& c : node.components())
            if (!c->madeAtRunTime) ctx.AddObject(*c, KnownId(*c));
        for (auto& child : node.children()) Register(*child);
    }

    // Fields first, since a reference may give its target an id.
    bool WriteFields(const Node& node, const std::string& pointer) {
        for (std::size_t i = 0; i < node.components().size(); ++i) {
            const Component& c = *node.components()[i];
            if (c.madeAtRunTime) continue;
            ctx.where = file + "#" + pointer + "/components/" + std::to_string(i);
            // typeid of a reference gives the dynamic type, so the lookup goes by the component's
            // own class and not by Component.
            const TypeInfo* info = ctx.registry.Find(typeid(c));
            if (!info || info->kind != TypeKind::Component) {
                ctx.Fail("the component type " + ctx.registry.NameOf(typeid(c)) + " is not declared");
                return false;
            }
            infos.push_back(info);
            // The cast is there because componentData takes a mutable pointer. The entry goes in
            // beside its TypeInfo, so both vectors keep the same length.
            fields.push_back(info->WriteFields(info->componentData(const_cast<Component*>(&c)), ctx));
            if (ctx.failed()) return false;
        }
        // Own components first, then the children in order: Assemble must repeat this order
        // exactly, or components would get each other's types and fields.
        for (std::size_t i = 0; i < node.childCount(); ++i)
            if (!WriteFields(*node.GetChild(i), pointer + "/children/" + std::to_string(i))) return false;
        return true;
    }

    // Builds the JSON of one node and, by recursion, of those below it. A value equal to that of a
    // plain node (active, layer 0, no offset, no turn, scale 1) gets no key.
    Json Assemble(const Node& node) {
        Json out = Json::object();
        out["name"] = node.name;
        // All references have been written by now, so the id is final; an object without one gets
        // no key.
        if (const std::string& id = ctx.IdOf(node); !id.empty()) out["id"] = id;
        if (!node.activeSelf()) out["active"] = false;
        if (node.layer != 0) out["layer"] = node.layer;
        if (node.localPosition() != glm::vec3(0)) out["position"] = Vec3ToJson(node.localPosition());
        // Tests the rounded angles and not the quaternion, so a turn of 0.0002 degrees counts as
        // none.
        if (glm::vec3 euler = CanonicalEuler(node.localRotation()); euler != glm::vec3(0))
            out["rotation"] = Vec3ToJson(euler);
        if (node.localScale() != glm::vec3(1)) out["scale"] = Vec3ToJson(node.localScale());
        if (!node.components().empty()) {
            Json list = Json::array();
            for (auto& c : node.components()) {
                if (c->madeAtRunTime) continue;
                Json entry = Json::object();
                entry["type"] = infos[next]->name;
                if (const std::string& id = ctx.IdOf(*c); !id.empty()) entry["id"] = id;
                if (!c->enabled()) entry["enabled"] = false;
                // The JSON is moved out of the vector, which is one reason why a second Assemble
                // on the same writer would not work.
                if (!fields[next].empty()) entry["fields"] = std::move(fields[next]);
                ++next;
                list.push_back(std::move(entry));
            }
            // The list stays empty when all the node's components were made at run time, and the
            // key is then left out.
            if (!list.empty()) out["components"] = std::move(list);
        }
        if (node.childCount() > 0) {
            Json list = Json::array();
            for (auto& child : node.children()) list.push_back(Assemble(*child));
            out["children"] = std::move(list);
        }
        return out;
    }

private:
    // An empty string means that the caller gave no id for this object.
    std::string KnownId(const Object& object) const {
        if (!ids) return {};
        auto it = ids->find(&object);
        return it == ids->end() ? std::string() : it->second;
    }

    WriteContext& ctx;
    const std::unordered_map<const Object*, std::string>* ids;
    std::string file;
    std::vector<const TypeInfo*> infos;
    std::vector<Json> fields;
    std::size_t next = 0;
};

// Appends `value` at the current end of `out`; `indent` is the column of its closing bracket, and
// the caller has already written any key in front. An object holding "a" with the list 1, 2 prints
// at indent 0 as an opening brace, the line "a": [1, 2] indented by two, and a closing brace.
void PrintValue(const Json& value, int indent, std::string& out) {
    const bool isObject = value.is_object();
    // Strings set in code may not be UTF-8; replacing bad bytes beats throwing.
    constexpr auto replace = Json::error_handler_t::replace;
    if (!isObject && !value.is_array()) {
        out += value.dump(-1, ' ', false, replace);
        return;
    }
    // Handled apart, since the spread form below would put a blank line between the brackets.
    if (value.empty()) {
        out += isObject ? "{}" : "[]";
        return;
    }
    // Objects are spread over lines whatever they hold; an array is spread once one entry is
    // itself an object or array.
    bool flat = !isObject;
    for (auto& e : value)
        if (e.is_object() || e.is_array()) flat = false;
    if (flat) {
        out += '[';
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i) out += ", ";
            out += value[i].dump(-1, ' ', false, replace);
        }
        out += ']';
        return;
    }
    out += isObject ? "{\n" : "[\n";
    const std::string pad(indent + 2, ' ');
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        out += pad;
        if (isObject) {
            // Wrapping the key in a Json string lets dump add the quotes and escapes.
            out += Json(it.key()).dump(-1, ' ', false, replace);
            out += ": ";
        }
        PrintValue(it.value(), indent + 2, out);
    }
    out += '\n';
    out.append(indent, ' ');
    out += isObject ? '}' : ']';
}

}  // namespace

std::string ContentWriter::Print(const Json& value) {
    std::string out;
    PrintValue(value, 0, out);
    out += '\n';
    return out;
}

std::string ContentWriter::WriteTree(const Node& root, const std::unordered_map<const Object*, std::string>* ids,
                                     const TypeRegistry& registry, std::string& error, const std::string& file) {
    WriteContext ctx(registry);
    TreeWriter writer(ctx, ids, file);
    // The three steps must run in this order on the same writer and context.
    writer.Register(root);
    if (!writer.WriteFields(root, "/root")) {
        error = ctx.error();
        return {};
    }
    Json doc = Json::object();
    doc["format"] = ContentReader::kFormatVersion;
    doc["root"] = writer.Assemble(root);
    return Print(doc);
}

std::string ContentWriter::Write(const Asset& asset, const TypeRegistry& registry, std::string& error) {
    // Templates come first because they are saved as a tree and not through a data asset's
    // TypeInfo.
    if (auto* templ = dynamic_cast<const Template*>(&asset)) {
        if (!templ->root()) {
            error = asset.path + "#: the template has no root node";
            return {};
        }
        // Passing on the template's own ids keeps the ids in the file stable when it is saved
        // again.
        return WriteTree(*templ->root(), &templ->ids, registry, error, asset.path);
    }
    const TypeInfo* info = registry.Find(typeid(asset));
    if (!info || info->kind != TypeKind::DataAsset) {
        error = asset.path + "#: the asset type " + registry.NameOf(typeid(asset)) + " is not a declared data asset";
        return {};
    }
    WriteContext ctx(registry);
    ctx.where = asset.path + "#/fields";
    Json fields = info->WriteFields(info->assetData(const_cast<Asset*>(&asset)), ctx);
    if (ctx.failed()) {
        error = ctx.error();
        return {};
    }
    Json doc = Json::object();
    doc["format"] = ContentReader::kFormatVersion;
    doc["asset"] = info->name;
    // With no fields to write, the document holds just the format and the type name.
    if (!fields.empty()) doc["fields"] = std::move(fields);
    return Print(doc);
}

}  // namespace platform
