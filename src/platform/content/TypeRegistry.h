#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/content/EnumInfo.h"
#include "platform/content/TemplateRef.h"
#include "platform/content/TypeInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace platform {

class TypeRegistry;

/// Declares the fields of one type: `.Field("maxSpeed", &CarWithAI::maxSpeed)`.
/// The field's kind follows from the member's type.
template <class T>
class TypeBuilder {
public:
    TypeBuilder(TypeRegistry& registry, TypeInfo& info) : registry(registry), info(info) {}

    /// A field under its name in content files; C is T or a base of T.
    template <class C, class M>
    TypeBuilder& Field(std::string name, M C::*member);
    /// Puts the declared fields of base type B (declared earlier) before T's own.
    template <class B>
    TypeBuilder& Base();

private:
    TypeRegistry& registry;
    TypeInfo& info;
};

/// Every serialisable component, record, data asset and enum, declared once.
/// Types are declared by explicit registration functions, one per area, called
/// from one place (RegisterPlatformTypes here, the game's own at start-up), so
/// no linker can drop a declaration. Declaring a type again replaces it.
class TypeRegistry {
public:
    TypeRegistry() = default;
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    /// The registry content is read with; the platform's types are declared on first use.
    static TypeRegistry& Global();

    template <class T>
    TypeBuilder<T> Component(std::string name);
    /// A plain record nested in other types' fields.
    template <class T>
    TypeBuilder<T> Record(std::string name);
    /// An asset read from a JSON file of its fields (event channels, currencies).
    template <class T>
    TypeBuilder<T> DataAsset(std::string name);
    template <class E>
    void Enum(std::string name, std::initializer_list<std::pair<const char*, E>> values);
    /// A name for error messages of a type that has no fields (an interface, Template).
    template <class T>
    void Name(std::string name) {
        otherNames[typeid(T)] = std::move(name);
    }

    /// Makes an asset from the bytes of a file that is not JSON (a sound, say).
    using FileLoader = std::function<std::shared_ptr<Asset>(const std::string& bytes, std::string& error)>;
    /// Loader of files whose name ends in `extension` (".wav").
    void FileAsset(std::string extension, FileLoader loader);

    const TypeInfo* Find(std::type_index type) const;
    const TypeInfo* Find(std::string_view name) const;
    const EnumInfo* FindEnum(std::type_index type) const;
    const FileLoader* FindFileLoader(std::string_view path) const;
    /// The declared name of `type` for messages, or a placeholder.
    std::string NameOf(std::type_index type) const;

    /// What would make content fail later: records or enums used by fields but never
    /// declared. Empty when all is well; start-up and tests check it.
    std::vector<std::string> Validate() const;

    // For TypeBuilder.
    void AddField(TypeInfo& info, std::string name, std::unique_ptr<FieldCodec> codec);

private:
    TypeInfo& Declare(std::string name, TypeKind kind, std::type_index type);

    std::vector<std::unique_ptr<TypeInfo>> types;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    std::unordered_map<std::string, TypeInfo*> byName;
    std::unordered_map<std::type_index, EnumInfo> enums;
    std::unordered_map<std::type_index, std::string> otherNames;
    std::vector<std::pair<std::string, FileLoader>> fileLoaders;
};

template <class T>
template <class C, class M>
TypeBuilder<T>& TypeBuilder<T>::Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the member must belong to the type or a base of it");
    M T::*own = member;
    registry.AddField(info, std::move(name), std::make_unique<MemberCodec<T, M>>(own));
    return *this;
}

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base needs a base class");
    info.base = registry.Find(typeid(B));
    info.toBase = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
    if (!info.base) Log::Error("TypeRegistry: declare the base of " + info.name + " before it");
    return *this;
}

template <class T>
TypeBuilder<T> TypeRegistry::Component(std::string name) {
    static_assert(std::is_base_of_v<platform::Component, T>, "Component needs a Component type");
    TypeInfo& info = Declare(std::move(name), TypeKind::Component, typeid(T));
    info.componentData = [](platform::Component* c) -> void* { return static_cast<T*>(c); };
    if constexpr (!std::is_abstract_v<T>) {
        info.makeComponent = []() -> std::unique_ptr<platform::Component> { return std::make_unique<T>(); };
        info.makeDefaults = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
    }
    return {*this, info};
}

template <class T>
TypeBuilder<T> TypeRegistry::Record(std::string name) {
    static_assert(std::is_default_constructible_v<T>, "a record needs a default constructor");
    TypeInfo& info = Declare(std::move(name), TypeKind::Record, typeid(T));
    info.makeDefaults = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
    return {*this, info};
}

template <class T>
TypeBuilder<T> TypeRegistry::DataAsset(std::string name) {
    static_assert(std::is_base_of_v<Asset, T>, "DataAsset needs an Asset type");
    TypeInfo& info = Declare(std::move(name), TypeKind::DataAsset, typeid(T));
    info.assetData = [](Asset* a) -> void* { return static_cast<T*>(a); };
    if constexpr (!std::is_abstract_v<T>) {
        info.makeAsset = []() -> std::shared_ptr<Asset> { return std::make_shared<T>(); };
        info.makeDefaults = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
    }
    return {*this, info};
}

template <class E>
void TypeRegistry::Enum(std::string name, std::initializer_list<std::pair<const char*, E>> values) {
    static_assert(std::is_enum_v<E>, "Enum needs an enum type");
    EnumInfo info;
    info.name = std::move(name);
    for (auto& [valueName, value] : values) info.values.emplace_back(valueName, static_cast<std::int64_t>(value));
    enums[typeid(E)] = std::move(info);
}

}  // namespace platform
