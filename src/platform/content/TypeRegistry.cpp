/*
 * Holds the table of serialisable types by C++ type and by content name, and does the reading,
 * writing, copying and comparing of field values that needs that table. Types are declared first,
 * then their fields; lookups give null for what was not declared, and the helpers in
 * content_detail turn that null into an error where they have a context to report to. A record's
 * fields lead back into ReadRecord, WriteRecord and the like, so nested values are handled by
 * recursion through the registry. Readers return false or null once ReadContext::Fail has recorded
 * the reason, and callers pass that straight up. References by id resolve against
 * ReadContext::ids, which must hold the file's objects by then.
 */
#include "platform/content/TypeRegistry.h"

#include <algorithm>

#include "platform/content/AssetDatabase.h"

namespace platform {

// Defined in engine/PlatformTypes.cpp, above every area whose types it declares: the
// registry fills itself on first use without this area including any of them.
void RegisterPlatformTypes(TypeRegistry& registry);

namespace {
// Records nest inside records; a file nesting them deeper than any real content
// would is refused before the reader's stack runs out.
constexpr int kMaxRecordDepth = 200;
}  // namespace

// The registry is filled inside the initialiser of the static, so no caller sees it half filled.
// Registration code must therefore use the registry passed to it: calling Global() from there
// would re-enter an initialisation still in progress, which is undefined behaviour.
TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry& registry = [] () -> TypeRegistry& {
        static TypeRegistry instance;
        RegisterPlatformTypes(instance);
        return instance;
    }();
    return registry;
}

// Declaring a type again overwrites its TypeInfo in place, so pointers to it stay valid, but its
// earlier fields, methods and hooks are gone and must be added anew. New entries are allocated one
// by one, so their addresses survive the growth of `types`.
TypeInfo& TypeRegistry::Declare(std::string name, TypeKind kind, std::type_index type) {
    TypeInfo* info = nullptr;
    if (auto it = byType.find(type); it != byType.end()) {
        info = it->second;
        // The old name has to go before the assignment below replaces it, or content could still
        // find the type under a name it no longer has.
        byName.erase(info->name);
        *info = TypeInfo(std::move(name), kind, type);
    } else {
        types.push_back(std::make_unique<TypeInfo>(std::move(name), kind, type));
        info = types.back().get();
        byType.emplace(type, info);
    }
    // `name` has been moved from in both branches, so the key is taken from the stored info.
    auto [it, inserted] = byName.emplace(info->name, info);
    if (!inserted) {
        Log::Error("TypeRegistry: two types are named " + info->name + "; the later one wins");
        it->second = info;
    }
    return *info;
}

// On a repeated name the first declaration stays and the new codec is dropped, so one JSON key
// never stands for two fields of the list.
void TypeRegistry::AddField(TypeInfo& info, std::string name, std::unique_ptr<FieldCodec> codec) {
    void* none = nullptr;
    if (info.FindField(name, none)) {
        Log::Error("TypeRegistry: field " + name + " of " + info.name + " is declared twice");
        return;
    }
    info.fields.push_back(FieldInfo{std::move(name), std::move(codec)});
}

// A second loader for the same extension takes the place of the first and keeps its position,
// which matters because FindFileLoader stops at the first match.
void TypeRegistry::FileAsset(std::string extension, FileLoader loader) {
    for (auto& [ext, existing] : fileLoaders)
        if (ext == extension) {
            existing = std::move(loader);
            return;
        }
    fileLoaders.emplace_back(std::move(extension), std::move(loader));
}

// Matches the exact type only; there is no fallback to a base class, so a derived type that was
// not declared gives null.
const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName.find(std::string(name));
    return it == byName.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
    auto it = enums.find(type);
    return it == enums.end() ? nullptr : &it->second;
}

// Compares plain path endings in the order of registration, with case counting. If \".json\" is
// filed before \".level.json\", the path \"a.level.json\" gets the \".json\" loader, so longer
// endings must be filed first.
const TypeRegistry::FileLoader* TypeRegistry::FindFileLoader(std::string_view path) const {
    for (auto& [ext, loader] : fileLoaders)
        if (path.size() >= ext.size() && path.substr(path.size() - ext.size()) == ext) return &loader;
    return nullptr;
}

// Walks from the type itself up through its bases, so a method declared on a derived type hides
// one of the same name further up. The result points into the type's method list; copy the
// function to keep it, as ReadCallbacks does.
const std::function<void(Component&)>* TypeRegistry::FindMethod(std::type_index type, std::string_view name) const {
    for (const TypeInfo* info = Find(type); info; info = info->base)
        for (const MethodInfo& method : info->methods)
            if (method.name == name) return &method.invoke;
    return nullptr;
}

// Gives some text for whatever type it is asked about, so error messages can use it even when the
// missing declaration is the error. The last fallback is the language's own type name, whose
// spelling differs between toolchains.
std::string TypeRegistry::NameOf(std::type_index type) const {
    if (const TypeInfo* info = Find(type)) return info->name;
    if (const EnumInfo* info = FindEnum(type)) return info->name;
    if (auto it = otherNames.find(type); it != otherNames.end()) return it->second;
    return std::string("undeclared type ") + type.name();
}

// Run this once all declarations are in: a field may be declared before the record or enum it
// needs, and would be reported if checked too early. Each type contributes only its own `fields`,
// not those of its base.
std::vector<std::string> TypeRegistry::Validate() const {
    std::vector<std::string> problems;
    for (auto& info : types) {
        for (const FieldInfo& field : info->fields) {
            std::vector<std::type_index> needed;
            field.codec->Require(needed);
            for (std::type_index type : needed) {
                const TypeInfo* record = Find(type);
                // A type declared as a component or data asset does not satisfy the need;
                // ReadRecord refuses those kinds as well.
                if ((record && record->kind == TypeKind::Record) || FindEnum(type)) continue;
                problems.push_back(info->name + "." + field.name + " needs the record or enum " + type.name() +
                                   " declared");
            }
        }
    }
    return problems;
}

namespace content_detail {

namespace {

int BitCount(std::uint64_t v) {
    int n = 0;
    // Each round clears the lowest set bit, so the loop runs once per set bit: 12 (1100) becomes
    // 8, then 0, which counts 2.
    for (; v; v &= v - 1) ++n;
    return n;
}

std::string NamesOf(const EnumInfo& info) {
    std::string names;
    for (auto& [n, v] : info.values) names += (names.empty() ? "" : ", ") + n;
    return names;
}

// The union of all declared values; a number with a bit outside it cannot be made of declared
// flags.
std::uint64_t AllFlags(const EnumInfo& info) {
    std::uint64_t all = 0;
    for (auto& [n, v] : info.values) all |= static_cast<std::uint64_t>(v);
    return all;
}

}  // namespace

// Returns Fail's false, so readers can return it directly.
bool WrongKind(ReadContext& ctx, const JsonPath& at, const char* expected, const JsonValue& got) {
    return ctx.Fail(at, std::string("expected ") + expected + ", got " + got.Describe());
}

bool ReadRecord(std::type_index type, void* object, const JsonValue& value, ReadContext& ctx, const JsonPath& at) {
    const TypeInfo* info = ctx.registry.Find(type);
    if (!info || info->kind != TypeKind::Record)
        return ctx.Fail(at, "the record type " + ctx.registry.NameOf(type) + " is not declared");
    // Checked before the fields are read, since those may hold records that come back here with a
    // longer path. A depth of 200 is still read, 201 is refused.
    if (at.Depth() > kMaxRecordDepth) return ctx.Fail(at, "records nested too deeply");
    return info->ReadFields(object, value, ctx, at);
}

Json WriteRecord(std::type_index type, const void* object, WriteContext& ctx) {
    const TypeInfo* info = ctx.registry.Find(type);
    if (!info || info->kind != TypeKind::Record) {
        ctx.Fail("the record type " + ctx.registry.NameOf(type) + " is not declared");
        // The JSON null only fills the place of the value; the failure itself is recorded in the
        // context.
        return nullptr;
    }
    return info->WriteFields(object, ctx);
}

// An undeclared type leaves `to` as it was, without a report, as there are no known fields to
// copy.
void CopyRecord(std::type_index type, const void* from, void* to, CopyContext& ctx) {
    if (const TypeInfo* info = ctx.registry.Find(type)) info->CopyFields(from, to, ctx);
}

// An undeclared type compares as different, even for an object and itself.
bool EqualRecord(std::type_index type, const void* a, const void* b, const TypeRegistry& registry) {
    const TypeInfo* info = registry.Find(type);
    return info && info->EqualFields(a, b, registry);
}

// Accepts a declared name, a declared number and, for flag enums, a mask of declared bits or an
// array of names. An empty array reads as 0 even when no value is declared as 0, whereas the
// number 0 must be declared.
bool ReadEnum(std::type_index type, const JsonValue& value, std::int64_t& out, ReadContext& ctx, const JsonPath& at) {
    const EnumInfo* info = ctx.registry.FindEnum(type);
    if (!info) return ctx.Fail(at, "the enum type " + ctx.registry.NameOf(type) + " is not declared");
    if (value.is_string()) {
        const std::string name(value.str());
        if (info->ValueOf(name, out)) return true;
        return ctx.Fail(at, "'" + name + "' is not a value of " + info->name + " (" + NamesOf(*info) + ")");
    }
    if (value.is_number_integer()) {
        // int64() is asked for only when the number is not held as unsigned; the same guard stands
        // in the mask test below.
        if (!value.is_number_unsigned() && info->NameOf(value.int64())) {
            out = value.int64();
            return true;
        }
        // With flags 1, 2 and 4 the union is 7: 5 passes because 5 & ~7 is 0, while 9 leaves bit 8
        // over and is refused.
        if (info->flags && !value.is_number_unsigned() && value.int64() > 0 &&
            (static_cast<std::uint64_t>(value.int64()) & ~AllFlags(*info)) == 0) {
            out = value.int64();
            return true;
        }
        return ctx.Fail(at, value.ToText() + " is not a value of " + info->name);
    }
    if (info->flags && value.is_array()) {
        // Joined in a local so that a bad entry late in the array leaves `out` untouched.
        std::uint64_t joined = 0;
        for (std::size_t i = 0; i < value.size(); ++i) {
            std::int64_t v = 0;
            const JsonPath entryAt(at, i);
            if (!value[i].is_string()) return WrongKind(ctx, entryAt, "a name of a flag", value[i]);
            if (!info->ValueOf(value[i].str(), v))
                return ctx.Fail(entryAt, "'" + std::string(value[i].str()) + "' is not a value of " + info->name +
                                             " (" + NamesOf(*info) + ")");
            joined |= static_cast<std::uint64_t>(v);
        }
        out = static_cast<std::int64_t>(joined);
        return true;
    }
    return ctx.Fail(at, "expected a value of " + info->name +
                            (info->flags ? " (a name, a number or an array of names), got "
                                         : " (a name or a number), got ") +
                            value.Describe());
}

// An exact name is preferred, then a list of flag names. Any other value is recorded as a failure
// and returned as its bare number.
Json WriteEnum(std::type_index type, std::int64_t value, WriteContext& ctx) {
    const EnumInfo* info = ctx.registry.FindEnum(type);
    const std::string* name = info ? info->NameOf(value) : nullptr;
    if (name) return *name;
    if (info && info->flags && value > 0 && (static_cast<std::uint64_t>(value) & ~AllFlags(*info)) == 0) {
        // The fewest names that make up the value: widest flags first, listed in
        // declaration order so the same value always saves alike.
        std::vector<std::size_t> order;
        // A value of 0 has to stay out: it would pass the mask test below whatever bits are left,
        // and its name would be added to every list.
        for (std::size_t i = 0; i < info->values.size(); ++i)
            if (info->values[i].second > 0) order.push_back(i);
        // The sort is stable, so flags with equally many bits keep their declaration order.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return BitCount(static_cast<std::uint64_t>(info->values[a].second)) >
                   BitCount(static_cast<std::uint64_t>(info->values[b].second));
        });
        std::uint64_t left = static_cast<std::uint64_t>(value);
        std::vector<bool> taken(info->values.size(), false);
        for (std::size_t i : order) {
            const auto bits = static_cast<std::uint64_t>(info->values[i].second);
            // All bits of a flag must still be left, so one that overlaps a flag already taken is
            // passed over. With A=1, B=2, AB=3 and C=4, the value 7 takes AB, leaving 4, skips A
            // and B, then takes C: the result is [AB, C].
            if ((left & bits) == bits) {
                taken[i] = true;
                left &= ~bits;
            }
        }
        Json names = Json::array();
        for (std::size_t i = 0; i < taken.size(); ++i)
            if (taken[i]) names.push_back(info->values[i].first);
        return names;
    }
    ctx.Fail(std::to_string(value) + " is not a declared value of " + ctx.registry.NameOf(type));
    return value;
}

// A JSON null is an error here despite the message, so callers must deal with null before calling.
// `matches` makes the type decision, and `type` serves only to name the expected type in the
// error. The object returned is not owned by the caller.
Object* ResolveId(const JsonValue& value, ReadContext& ctx, const JsonPath& at, std::type_index type,
                  bool (*matches)(Object*)) {
    if (!value.is_string()) {
        WrongKind(ctx, at, "an id (string) or null", value);
        return nullptr;
    }
    const std::string id(value.str());
    auto it = ctx.ids.find(id);
    if (it == ctx.ids.end()) {
        ctx.Fail(at, "no node or component has the id '" + id + "' in this file");
        return nullptr;
    }
    if (!matches(it->second)) {
        const Object& target = *it->second;
        // typeid on the reference gives the object's actual class, so the message names the
        // component the id really belongs to.
        const std::string what = dynamic_cast<const Node*>(&target) ? std::string("a node")
                                                                  : "a " + ctx.registry.NameOf(typeid(target));
        ctx.Fail(at, "the id '" + id + "' names " + what + ", expected a " + ctx.registry.NameOf(type));
        return nullptr;
    }
    return it->second;
}

// `matches` is the caller's verdict; this only words the error. The asset must not be null when it
// is false.
bool CheckAssetType(const std::shared_ptr<Asset>& asset, bool matches, std::type_index type, ReadContext& ctx,
                    const JsonPath& at) {
    if (matches) return true;
    const Asset& loaded = *asset;
    return ctx.Fail(at, "the asset '" + loaded.path + "' is a " + ctx.registry.NameOf(typeid(loaded)) +
                            ", expected a " + ctx.registry.NameOf(type));
}

// The array must have exactly `count` entries. Floats are stored as they are read, so when the
// third of three is bad, the first two have already been overwritten.
bool ReadFloats(const JsonValue& value, float* out, int count, const char* expected, ReadContext& ctx,
                const JsonPath& at) {
    if (!value.is_array() || value.size() != static_cast<std::size_t>(count)) return WrongKind(ctx, at, expected, value);
    for (int i = 0; i < count; ++i)
        if (!FieldTraits<float>::Read(value[i], out[i], ctx, JsonPath(at, static_cast<std::size_t>(i)))) return false;
    return true;
}

// `out` is set before the range check, so it is meaningful only when this returns true: with a max
// of 255, the input 256 fails but leaves 256 in `out`.
bool ReadUnsigned(const JsonValue& value, std::uint64_t max, std::uint64_t& out, ReadContext& ctx, const JsonPath& at) {
    if (!value.is_number_integer()) return WrongKind(ctx, at, "a non-negative integer", value);
    // The sign is tested only on numbers not held as unsigned, and the next line picks the
    // matching accessor, so values above the signed range keep their full size.
    if (!value.is_number_unsigned() && value.int64() < 0) return ctx.Fail(at, "expected a non-negative integer");
    out = value.is_number_unsigned() ? value.uint64() : static_cast<std::uint64_t>(value.int64());
    if (out > max) return ctx.Fail(at, "out of range (0 to " + std::to_string(max) + ")");
    return true;
}

std::shared_ptr<Asset> ReadAssetRef(const JsonValue& value, ReadContext& ctx, const JsonPath& at,
                                    std::type_index type, bool (*matches)(Asset*)) {
    if (!value.is_string()) {
        WrongKind(ctx, at, "an asset path (string) or null", value);
        return nullptr;
    }
    std::shared_ptr<Asset> asset = ctx.LoadAsset(std::string(value.str()), at);
    if (!asset) return nullptr;
    if (!CheckAssetType(asset, matches(asset.get()), type, ctx, at)) return nullptr;
    // Held only after the type check, so a refused asset is not kept alive by this read.
    ctx.held.push_back(asset);
    return asset;
}

// The list is emptied first and filled call by call, so a failure part way leaves the calls before
// the bad one in `out`.
bool ReadCallbacks(const JsonValue& value, PersistentCallbackList& out, ReadContext& ctx, const JsonPath& at) {
    if (!value.is_array()) return WrongKind(ctx, at, "an array of calls", value);
    out.Clear();
    for (std::size_t i = 0; i < value.size(); ++i) {
        const JsonValue& entry = value[i];
        const JsonPath entryAt(at, i);
        if (!entry.is_object()) return WrongKind(ctx, entryAt, "a call {\"target\": id, \"method\": name}", entry);
        for (const JsonValue& member : entry)
            if (member.key() != "target" && member.key() != "method")
                return ctx.Fail(JsonPath(entryAt, member.key()),
                                "unknown key '" + std::string(member.key()) + "' of a call");
        const JsonValue* target = entry.find("target");
        const JsonValue* method = entry.find("method");
        // A null target is refused here, as the target is dereferenced further down to find its
        // type.
        if (!target || target->is_null()) return ctx.Fail(entryAt, "a call needs a target component");
        if (!method) return ctx.Fail(entryAt, "a call needs a method");
        PersistentCallbackList::Call call;
        if (!FieldTraits<Ref<Component>>::Read(*target, call.target, ctx, JsonPath(entryAt, "target"))) return false;
        const JsonPath methodAt(entryAt, "method");
        if (!FieldTraits<std::string>::Read(*method, call.method, ctx, methodAt)) return false;
        const Component& component = *call.target.get();
        // Looked up by the target's actual class, so methods of a derived component are found
        // although the reference is to a Component.
        const auto* invoke = ctx.registry.FindMethod(typeid(component), call.method);
        if (!invoke) {
            std::string names;
            for (const TypeInfo* info = ctx.registry.Find(typeid(component)); info; info = info->base)
                for (const MethodInfo& m : info->methods) names += (names.empty() ? "" : ", ") + m.name;
            return ctx.Fail(methodAt, "'" + call.method + "' is not a method of " +
                                          ctx.registry.NameOf(typeid(component)) + " that calls may name (" +
                                          (names.empty() ? std::string("it declares none") : names) + ")");
        }
        // The function is copied into the call, so invoking it later needs no lookup in the
        // registry.
        call.invoke = *invoke;
        out.Add(std::move(call));
    }
    return true;
}

Json WriteCallbacks(const PersistentCallbackList& value, WriteContext& ctx) {
    Json out = Json::array();
    for (const PersistentCallbackList::Call& call : value.calls()) {
        // The loop goes on after a lost target, so the array still has one entry per stored call;
        // the failure is in the context.
        if (!call.target) ctx.Fail("a call to " + call.method + " whose target is gone");
        Json entry = Json::object();
        entry["target"] = ctx.Reference(call.target.get());
        entry["method"] = call.method;
        out.push_back(std::move(entry));
    }
    return out;
}

// `from` and `to` must be different lists, since `to` is emptied before `from` is walked.
void CopyCallbacks(const PersistentCallbackList& from, PersistentCallbackList& to, CopyContext& ctx) {
    to.Clear();
    for (const PersistentCallbackList::Call& call : from.calls()) {
        // Method and invoker are carried over unchanged: the invoker takes the component as an
        // argument, so only the target has to be mapped to its copy.
        PersistentCallbackList::Call copy = call;
        if (Component* target = call.target.get()) copy.target.Reset(dynamic_cast<Component*>(ctx.Map(target)));
        to.Add(std::move(copy));
    }
}

std::shared_ptr<Template> ReadTemplateRef(const JsonValue& value, ReadContext& ctx, const JsonPath& at,
                                          bool (*rootMatches)(Node&), std::type_index type, bool onFirstUse) {
    if (!value.is_string()) {
        WrongKind(ctx, at, "a template path (string) or null", value);
        return nullptr;
    }
    const std::string path(value.str());
    // Without a database the deferred read is not possible, so such a reference falls through to
    // the ordinary load below.
    if (onFirstUse && ctx.database()) {
        std::string error;
        const std::string typeName = ctx.registry.NameOf(type);
        // Captures by value because the check may run when the template is first used, after this
        // call and its context are gone; that is also why the type name is looked up beforehand.
        auto check = [rootMatches, typeName](Template& templ) -> std::string {
            return rootMatches(*templ.root()) ? "" : "the template has no " + typeName + " on its root";
        };
        std::shared_ptr<Template> templ = ctx.database()->LoadTemplateOnFirstUse(path, check, error);
        if (!templ) ctx.Fail(at, "cannot load the asset '" + path + "': " + error);
        return templ;
    }
    std::shared_ptr<Asset> asset = ctx.LoadAsset(path, at);
    if (!asset) return nullptr;
    auto templ = std::dynamic_pointer_cast<Template>(asset);
    // Settles that the asset is a template before its root is touched; another kind of asset is
    // reported as a type mismatch.
    if (!CheckAssetType(asset, templ != nullptr, typeid(Template), ctx, at)) return nullptr;
    if (!rootMatches(*templ->root())) {
        ctx.Fail(at, "the template '" + asset->path + "' has no " + ctx.registry.NameOf(type) + " on its root");
        return nullptr;
    }
    // Not added to ctx.held, unlike in ReadAssetRef: the TemplateRef that receives it owns a share
    // of the template.
    return templ;
}

}  // namespace content_detail

}  // namespace platform
