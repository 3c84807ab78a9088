#pragma once

#include <memory>
#include <type_traits>

#include "platform/content/FieldTraits.h"
#include "platform/content/Template.h"
#include "platform/core/Node.h"

namespace platform {

class Scene;

namespace content_detail {
Node* InstantiateTemplate(Scene& scene, const Template* templ, Node* parent);
}

/// True for the T whose templates are read when first used rather than with the file
/// that refers to them (large ones that most runs never use, such as levels). A type
/// declares it by specialising this next to its declaration.
template <class T>
struct ReadOnFirstUse : std::false_type {};

/// A reference to a template whose root carries a T (any template for T = Node):
/// `TemplateRef<CarSkin> TruckSkin;`. In content files it is the template's path.
template <class T = Node>
class TemplateRef {
public:
    TemplateRef() = default;
    TemplateRef(std::nullptr_t) {}
    explicit TemplateRef(std::shared_ptr<Template> asset) : templ(std::move(asset)) {}

    const std::shared_ptr<Template>& asset() const { return templ; }
    Node* root() const { return templ ? templ->root() : nullptr; }
    /// The T on the template's root: the template's own, not a copy.
    T* get() const {
        Node* r = root();
        if constexpr (std::is_same_v<T, Node>) {
            return r;
        } else {
            return r ? r->template GetComponent<T>() : nullptr;
        }
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const TemplateRef& other) const { return templ == other.templ; }

    /// Copies the template into `scene` under `parent` (its creation steps run before
    /// this returns) and gives the copy's T; null for an empty reference.
    T* Instantiate(Scene& scene, Node* parent = nullptr) const {
        Node* copy = content_detail::InstantiateTemplate(scene, templ.get(), parent);
        if constexpr (std::is_same_v<T, Node>) {
            return copy;
        } else {
            return copy ? copy->template GetComponent<T>() : nullptr;
        }
    }

private:
    std::shared_ptr<Template> templ;
};

namespace content_detail {
/// A template at `path` with a T on its root; null after a Fail. With `onFirstUse` a
/// file not read yet is only looked for: it is read, and its root checked, when the
/// template is first used.
std::shared_ptr<Template> ReadTemplateRef(const JsonValue& value, ReadContext& ctx, const JsonPath& at,
                                          bool (*rootMatches)(Node&), std::type_index type, bool onFirstUse);
}

template <class T>
struct FieldTraits<TemplateRef<T>> {
    static bool Read(const JsonValue& value, TemplateRef<T>& out, ReadContext& ctx, const JsonPath& at) {
        if (value.is_null()) {
            out = TemplateRef<T>();
            return true;
        }
        auto templ = content_detail::ReadTemplateRef(
            value, ctx, at, [](Node& root) { return std::is_same_v<T, Node> || root.GetComponent<T>() != nullptr; },
            typeid(T), ReadOnFirstUse<T>::value);
        if (!templ) return false;
        out = TemplateRef<T>(std::move(templ));
        return true;
    }
    static Json Write(const TemplateRef<T>& value, WriteContext& ctx) { return ctx.AssetPath(value.asset().get()); }
    static void Copy(const TemplateRef<T>& from, TemplateRef<T>& to, CopyContext&) { to = from; }
    static bool Equal(const TemplateRef<T>& a, const TemplateRef<T>& b, const TypeRegistry&) { return a == b; }
    static void Require(std::vector<std::type_index>&) {}
};

}  // namespace platform
