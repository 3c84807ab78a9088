/*
 * Applies one operation, such as reading or comparing, to the fields of an object known only as a
 * void pointer. A field's codec expects a pointer to the type that declared the field, so the walk
 * over base types converts the pointer at each step up.
 */
#include "platform/content/TypeInfo.h"

namespace platform {

// On a hit in a base, `object` becomes the base pointer the codec needs; on a miss the caller's
// pointer is left alone. A null object skips the conversion, for callers that only ask whether a
// name exists.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName, void*& object) const {
    for (const FieldInfo& field : fields)
        if (field.name == fieldName) return &field;
    if (!base) return nullptr;
    void* inBase = object ? toBase(object) : nullptr;
    const FieldInfo* found = base->FindField(fieldName, inBase);
    if (found) object = inBase;
    return found;
}

// Fields absent from the JSON keep their current values, and those read before a failure stay
// changed.
bool TypeInfo::ReadFields(void* object, const JsonValue& value, ReadContext& ctx, const JsonPath& at) const {
    if (!value.is_object()) return content_detail::WrongKind(ctx, at, "an object of fields", value);
    for (const JsonValue& member : value) {
        const JsonPath fieldAt(at, member.key());
        void* owner = object;
        const FieldInfo* field = FindField(member.key(), owner);
        if (!field) return ctx.Fail(fieldAt, "unknown field '" + std::string(member.key()) + "' of " + name);
        if (!field->codec->Read(member, owner, ctx, fieldAt)) return false;
    }
    if (afterRead) {
        const std::string fault = afterRead(object);
        if (!fault.empty()) return ctx.Fail(at, fault);
    }
    return true;
}

const void* TypeInfo::Defaults() const {
    // Built on first need; without a factory this stays null and WriteFields then writes every
    // field.
    if (!defaults && makeDefaults) defaults = makeDefaults();
    return defaults.get();
}

Json TypeInfo::WriteFields(const void* object, WriteContext& ctx) const {
    Json out = Json::object();
    ForEachField(const_cast<void*>(object), const_cast<void*>(Defaults()),
                 [&](const FieldInfo& field, void* value, void* defaultValue) {
                     if (defaultValue && field.codec->Equal(value, defaultValue, ctx.registry)) return;
                     out[field.name] = field.codec->Write(value, ctx);
                 });
    return out;
}

void TypeInfo::CopyFields(const void* from, void* to, CopyContext& ctx) const {
    ForEachField(const_cast<void*>(from), to,
                 [&](const FieldInfo& field, void* source, void* target) { field.codec->Copy(source, target, ctx); });
}

bool TypeInfo::EqualFields(const void* a, const void* b, const TypeRegistry& registry) const {
    bool equal = true;
    ForEachField(const_cast<void*>(a), const_cast<void*>(b), [&](const FieldInfo& field, void* x, void* y) {
        if (equal && !field.codec->Equal(x, y, registry)) equal = false;
    });
    return equal;
}

}  // namespace platform
