#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/content/FieldTraits.h"

namespace platform {

class Component;
class TypeRegistry;

enum class TypeKind { Component, Record, DataAsset };

/// Reads, writes, copies and compares one field of an object given as void*
/// (pointing to the type that declared the field).
class FieldCodec {
public:
    virtual ~FieldCodec() = default;
    virtual bool Read(const JsonValue& value, void* owner, ReadContext& ctx, const JsonPath& at) const = 0;
    virtual Json Write(const void* owner, WriteContext& ctx) const = 0;
    virtual void Copy(const void* from, void* to, CopyContext& ctx) const = 0;
    virtual bool Equal(const void* a, const void* b, const TypeRegistry& registry) const = 0;
    /// Records and enums the field's kind needs declared.
    virtual void Require(std::vector<std::type_index>& types) const = 0;
};

template <class T, class M>
class MemberCodec final : public FieldCodec {
public:
    explicit MemberCodec(M T::*theMember) : member(theMember) {}
    bool Read(const JsonValue& value, void* owner, ReadContext& ctx, const JsonPath& at) const override {
        return FieldTraits<M>::Read(value, static_cast<T*>(owner)->*member, ctx, at);
    }
    Json Write(const void* owner, WriteContext& ctx) const override {
        return FieldTraits<M>::Write(static_cast<const T*>(owner)->*member, ctx);
    }
    void Copy(const void* from, void* to, CopyContext& ctx) const override {
        FieldTraits<M>::Copy(static_cast<const T*>(from)->*member, static_cast<T*>(to)->*member, ctx);
    }
    bool Equal(const void* a, const void* b, const TypeRegistry& registry) const override {
        return FieldTraits<M>::Equal(static_cast<const T*>(a)->*member, static_cast<const T*>(b)->*member, registry);
    }
    void Require(std::vector<std::type_index>& types) const override { FieldTraits<M>::Require(types); }

private:
    M T::*member;
};

/// A field kept behind a getter and a setter: reads set the whole value, copies
/// and comparisons go through the getter.
template <class T, class V, class G, class S>
class AccessorCodec final : public FieldCodec {
public:
    AccessorCodec(G theGetter, S theSetter) : getter(std::move(theGetter)), setter(std::move(theSetter)) {}
    bool Read(const JsonValue& value, void* owner, ReadContext& ctx, const JsonPath& at) const override {
        T& object = *static_cast<T*>(owner);
        V v = Get(object);
        if (!FieldTraits<V>::Read(value, v, ctx, at)) return false;
        std::invoke(setter, object, v);
        return true;
    }
    Json Write(const void* owner, WriteContext& ctx) const override {
        return FieldTraits<V>::Write(Get(*static_cast<const T*>(owner)), ctx);
    }
    void Copy(const void* from, void* to, CopyContext& ctx) const override {
        T& target = *static_cast<T*>(to);
        V v = Get(target);
        FieldTraits<V>::Copy(Get(*static_cast<const T*>(from)), v, ctx);
        std::invoke(setter, target, v);
    }
    bool Equal(const void* a, const void* b, const TypeRegistry& registry) const override {
        return FieldTraits<V>::Equal(Get(*static_cast<const T*>(a)), Get(*static_cast<const T*>(b)), registry);
    }
    void Require(std::vector<std::type_index>& types) const override { FieldTraits<V>::Require(types); }

private:
    V Get(const T& object) const { return std::invoke(getter, object); }

    G getter;
    S setter;
};

struct FieldInfo {
    std::string name;
    std::unique_ptr<FieldCodec> codec;
};

/// An argument-less method a persistent callback may call on a component.
struct MethodInfo {
    std::string name;
    std::function<void(Component&)> invoke;
};

/// A serialisable component, record or data asset: its name in content files,
/// its fields in declaration order, its base (whose fields come first) and its factory.
class TypeInfo {
public:
    TypeInfo(std::string theName, TypeKind theKind, std::type_index theType) : name(std::move(theName)), kind(theKind), type(theType) {}

    std::string name;
    TypeKind kind;
    std::type_index type;
    std::vector<FieldInfo> fields;

    const TypeInfo* base = nullptr;
    /// Turns a pointer to this type into one to `base`.
    void* (*toBase)(void*) = nullptr;

    std::unique_ptr<Component> (*makeComponent)() = nullptr;
    std::shared_ptr<Asset> (*makeAsset)() = nullptr;
    /// The object's fields start here (the component or asset as this type).
    void* (*componentData)(Component*) = nullptr;
    void* (*assetData)(Asset*) = nullptr;
    /// A default-constructed instance, whose values saving leaves out.
    std::shared_ptr<void> (*makeDefaults)() = nullptr;

    /// Methods persistent callbacks may name (base types' come from `base`).
    std::vector<MethodInfo> methods;
    /// Run on an object after its fields are read; a message refuses the file.
    std::function<std::string(void*)> afterRead;

    /// Reads the members of a JSON object into `object`; unknown names are errors.
    bool ReadFields(void* object, const JsonValue& value, ReadContext& ctx, const JsonPath& at) const;
    /// The fields whose values differ from a default instance, in declaration order.
    Json WriteFields(const void* object, WriteContext& ctx) const;
    void CopyFields(const void* from, void* to, CopyContext& ctx) const;
    bool EqualFields(const void* a, const void* b, const TypeRegistry& registry) const;

    /// Calls f(field, a', b') for every field, base fields first, with the two
    /// objects turned into the field's declaring type (b may be null).
    template <class F>
    void ForEachField(void* a, void* b, F&& f) const {
        if (base) base->ForEachField(toBase(a), b ? toBase(b) : nullptr, f);
        for (const FieldInfo& field : fields) f(field, a, b);
    }
    /// The field named `fieldName`, with `object` turned into its declaring type.
    const FieldInfo* FindField(std::string_view fieldName, void*& object) const;

private:
    const void* Defaults() const;
    mutable std::shared_ptr<void> defaults;
};

}  // namespace platform
