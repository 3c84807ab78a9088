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
#include "platform/core/Node.h"

namespace platform {

class TypeRegistry;

/// Declares the fields of one type: `.Field("maxSpeed", &CarWithAI::maxSpeed)`.
/// The field's kind follows from the member's type.
template <class T>
class TypeBuilder {
public:
    TypeBuilder(TypeRegistry& theRegistry, TypeInfo& theInfo) : registry(theRegistry), info(theInfo) {}

    /// A field under its name in content files; C is T or a base of T.
    template <class C, class M>
    TypeBuilder& Field(std::string name, M C::*member);
    /// A field kept behind accessors: `getter(const T&)` returns the value (its type is
    /// the field's kind), `setter(T&, value)` sets it. Member function pointers work:
    /// `.Field("pivot", &RectTransform::pivot, &RectTransform::setPivot)`.
    template <class G, class S>
    TypeBuilder& Field(std::string name, G getter, S setter);
    /// An argument-less method persistent callbacks may name: a member function
    /// (`.Method("OnPlay", &UIManager::OnPlay)`) or a callable taking T&, for a call
    /// with fixed arguments (`[](Panel& p) { p.SetActive(true); }`).
    template <class F>
    TypeBuilder& Method(std::string name, F method);
    /// A check run after an object of this type is read from a file; a non-empty
    /// message refuses the file (a mesh whose triangles point past its vertices).
    template <class F>
    TypeBuilder& AfterRead(F check);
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
    /// An enum of bit flags: a value is a declared name, a number whose bits the
    /// declared values cover, or an array of names joined together.
    template <class E>
    void Flags(std::string name, std::initializer_list<std::pair<const char*, E>> values);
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
    /// The invoker of method `name` declared by `type` or one of its declared bases, or null.
    const std::function<void(platform::Component&)>* FindMethod(std::type_index type, std::string_view name) const;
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
template <class G, class S>
TypeBuilder<T>& TypeBuilder<T>::Field(std::string name, G getter, S setter) {
    using V = std::decay_t<std::invoke_result_t<G&, const T&>>;
    static_assert(std::is_invocable_v<S&, T&, const V&>, "the setter must take the object and the getter's value");
    registry.AddField(info, std::move(name),
                      std::make_unique<AccessorCodec<T, V, G, S>>(std::move(getter), std::move(setter)));
    return *this;
}

template <class T>
template <class F>
TypeBuilder<T>& TypeBuilder<T>::Method(std::string name, F method) {
    static_assert(std::is_base_of_v<platform::Component, T>, "methods are called on components");
    static_assert(std::is_invocable_v<F&, T&>, "a method takes no arguments");
    for (const MethodInfo& existing : info.methods)
        if (existing.name == name) {
            Log::Error("TypeRegistry: method " + name + " of " + info.name + " is declared twice");
            return *this;
        }
    info.methods.push_back(MethodInfo{std::move(name), [method](platform::Component& c) {
                                          if (T* object = dynamic_cast<T*>(&c)) std::invoke(method, *object);
                                      }});
    return *this;
}

template <class T>
template <class F>
TypeBuilder<T>& TypeBuilder<T>::AfterRead(F check) {
    static_assert(std::is_invocable_r_v<std::string, F&, T&>, "a check takes T& and returns a message");
    info.afterRead = [check](void* object) -> std::string { return check(*static_cast<T*>(object)); };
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
        // On a detached node of its own, so that accessors which look at the node
        // (a RectTransform's layout) work on the defaults too. No hook runs there.
        info.makeDefaults = []() -> std::shared_ptr<void> {
            auto holder = std::make_shared<Node>();
            T& component = holder->template AddComponent<T>();
            return std::shared_ptr<void>(holder, &component);
        };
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

template <class E>
void TypeRegistry::Flags(std::string name, std::initializer_list<std::pair<const char*, E>> values) {
    Enum<E>(std::move(name), values);
    enums[typeid(E)].flags = true;
}

}  // namespace platform
