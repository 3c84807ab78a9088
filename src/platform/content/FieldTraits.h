/*
 * Picks at compile time, from a member's type, the code that handles it as a content field. The
 * specializations share one set of static functions, and containers call those of their element
 * type, so kinds nest freely while JsonPath grows by an index or key at each level. Read returns
 * false once the fault is in the ReadContext, and `out` may then be partly filled. Records and
 * enums are described at run time, so they go through the content_detail functions by type_index,
 * and Require gathers the types that must be declared for this.
 */
#pragma once

// How each kind of field is read, written, copied and compared. The kind is
// deduced from the member's type: bool, int32, unsigned integers, float, double,
// string, declared enums, glm vectors, Color, Ref<Node>, Ref<component>, Ref<asset>,
// shared_ptr<asset>, persistent callback lists, std::vector and std::array of these,
// string-keyed std::map of these, std::set of strings, and declared records (any
// other class).

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/content/CopyContext.h"
#include "platform/content/JsonPath.h"
#include "platform/content/JsonText.h"
#include "platform/content/JsonValue.h"
#include "platform/content/ReadContext.h"
#include "platform/content/PersistentCallbackList.h"
#include "platform/content/WriteContext.h"
#include "platform/core/Asset.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace platform {

class TypeRegistry;

namespace content_detail {

// Returns a bool so that a Read can report the fault and leave in one statement.
bool WrongKind(ReadContext& ctx, const JsonPath& at, const char* expected, const JsonValue& got);
// The record functions are not templates, so the type travels as a type_index beside a void
// pointer. The two must belong together, as the compiler can no longer check it.
bool ReadRecord(std::type_index type, void* object, const JsonValue& value, ReadContext& ctx, const JsonPath& at);
Json WriteRecord(std::type_index type, const void* object, WriteContext& ctx);
void CopyRecord(std::type_index type, const void* from, void* to, CopyContext& ctx);
bool EqualRecord(std::type_index type, const void* a, const void* b, const TypeRegistry& registry);
// Enum values travel as int64 whatever their underlying type, so one function serves all enums.
bool ReadEnum(std::type_index type, const JsonValue& value, std::int64_t& out, ReadContext& ctx, const JsonPath& at);
Json WriteEnum(std::type_index type, std::int64_t value, WriteContext& ctx);
/// The object a reference names, checked to be of `type` by `matches`; null after a Fail.
Object* ResolveId(const JsonValue& value, ReadContext& ctx, const JsonPath& at, std::type_index type,
                  bool (*matches)(Object*));
/// Checks that a loaded asset is of the field's type.
bool CheckAssetType(const std::shared_ptr<Asset>& asset, bool matches, std::type_index type, ReadContext& ctx,
                    const JsonPath& at);
// `out` must have room for `count` floats.
bool ReadFloats(const JsonValue& value, float* out, int count, const char* expected, ReadContext& ctx,
                const JsonPath& at);
// `max` is the largest value of the target type, which lets one function serve every width.
bool ReadUnsigned(const JsonValue& value, std::uint64_t max, std::uint64_t& out, ReadContext& ctx, const JsonPath& at);
/// The asset at the path `value` names, checked by `matches`; null after a Fail.
/// The reading file keeps it alive, as a Ref does not.
std::shared_ptr<Asset> ReadAssetRef(const JsonValue& value, ReadContext& ctx, const JsonPath& at,
                                    std::type_index type, bool (*matches)(Asset*));
bool ReadCallbacks(const JsonValue& value, PersistentCallbackList& out, ReadContext& ctx, const JsonPath& at);
Json WriteCallbacks(const PersistentCallbackList& value, WriteContext& ctx);
void CopyCallbacks(const PersistentCallbackList& from, PersistentCallbackList& to, CopyContext& ctx);

// True for a std::vector with any element and allocator; a class derived from one does not match.
template <class T>
struct IsStdVector : std::false_type {};
template <class E, class A>
struct IsStdVector<std::vector<E, A>> : std::true_type {};

}  // namespace content_detail

/// Records: any class type without a kind of its own; declared with TypeRegistry::Record.
template <class T, class Enable = void>
struct FieldTraits {
    // Types that match no specialization land here. One that is not a class, such as a raw pointer
    // or int64_t, stops the build with this message. Default construction is needed because lists
    // and maps create a blank element before they read or copy into it.
    static_assert(std::is_class_v<T> && std::is_default_constructible_v<T>,
                  "this member type is not a kind of content field");
    static bool Read(const JsonValue& value, T& out, ReadContext& ctx, const JsonPath& at) {
        return content_detail::ReadRecord(typeid(T), &out, value, ctx, at);
    }
    static Json Write(const T& value, WriteContext& ctx) { return content_detail::WriteRecord(typeid(T), &value, ctx); }
    static void Copy(const T& from, T& to, CopyContext& ctx) { content_detail::CopyRecord(typeid(T), &from, &to, ctx); }
    static bool Equal(const T& a, const T& b, const TypeRegistry& registry) {
        return content_detail::EqualRecord(typeid(T), &a, &b, registry);
    }
    // The list is not searched first, so a type used by two members appears twice.
    static void Require(std::vector<std::type_index>& types) { types.emplace_back(typeid(T)); }
};

/// Plain values that copy by assignment and compare with ==.
template <class T>
struct PlainFieldTraits {
    // These values hold no references to nodes or components, so the context has nothing to map.
    static void Copy(const T& from, T& to, CopyContext&) { to = from; }
    // Exact, with no tolerance: two floats that differ in the last bit are unequal, and a NaN is
    // unequal even to itself.
    static bool Equal(const T& a, const T& b, const TypeRegistry&) { return a == b; }
    // Built-in kinds need no declaration. Enums hide this with a version of their own.
    static void Require(std::vector<std::type_index>&) {}
};

template <>
struct FieldTraits<bool> : PlainFieldTraits<bool> {
    // There is no conversion: a 0 or 1 in the file is refused, not taken as false or true.
    static bool Read(const JsonValue& value, bool& out, ReadContext& ctx, const JsonPath& at) {
        if (!value.is_boolean()) return content_detail::WrongKind(ctx, at, "a bool", value);
        out = value.boolean();
        return true;
    }
    static Json Write(bool value, WriteContext&) { return value; }
};

template <>
struct FieldTraits<std::int32_t> : PlainFieldTraits<std::int32_t> {
    static bool Read(const JsonValue& value, std::int32_t& out, ReadContext& ctx, const JsonPath& at) {
        constexpr auto lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
        // Unsigned numbers are compared as unsigned, so a value too big for int64 is refused
        // before int64() is called. 2147483648 is one above `hi` and fails here; -2147483649 is
        // one below `lo` and fails in the next branch.
        if (value.is_number_unsigned()) {
            if (value.uint64() > static_cast<std::uint64_t>(hi)) return ctx.Fail(at, "out of range of int32");
        } else if (value.is_number_integer()) {
            const auto v = value.int64();
            if (v < lo || v > hi) return ctx.Fail(at, "out of range of int32");
        } else {
            return content_detail::WrongKind(ctx, at, "an integer", value);
        }
        // Both branches have proved the range, so the cast keeps the value.
        out = static_cast<std::int32_t>(value.int64());
        return true;
    }
    static Json Write(std::int32_t value, WriteContext&) { return value; }
};

/// Unsigned integers (mesh indices): a non-negative integer within the type's range.
template <class U>
struct FieldTraits<U, std::enable_if_t<std::is_integral_v<U> && std::is_unsigned_v<U> && !std::is_same_v<U, bool>>>
    : PlainFieldTraits<U> {
    // Reads at 64 bits and narrows after the check: for uint16 the limit passed is 65535, so 65536
    // is a fault and does not wrap to 0. The condition above excludes bool because C++ counts it
    // among the unsigned integral types.
    static bool Read(const JsonValue& value, U& out, ReadContext& ctx, const JsonPath& at) {
        std::uint64_t v = 0;
        if (!content_detail::ReadUnsigned(value, std::numeric_limits<U>::max(), v, ctx, at)) return false;
        out = static_cast<U>(v);
        return true;
    }
    // Widened so that all widths are stored as the same JSON number type.
    static Json Write(U value, WriteContext&) { return static_cast<std::uint64_t>(value); }
};

template <>
struct FieldTraits<float> : PlainFieldTraits<float> {
    static bool Read(const JsonValue& value, float& out, ReadContext& ctx, const JsonPath& at) {
        if (!value.is_number()) return content_detail::WrongKind(ctx, at, "a number", value);
        const double v = value.number();
        // Written as a negated test so that NaN, for which any such comparison is false, is
        // refused along with values like 1e39. It must come before the cast, since converting a
        // double beyond float's range is undefined.
        if (!(std::fabs(v) <= std::numeric_limits<float>::max())) return ctx.Fail(at, "out of range of float");
        out = static_cast<float>(v);
        return true;
    }
    static Json Write(float value, WriteContext&) { return FloatToJson(value); }
};

template <>
struct FieldTraits<double> : PlainFieldTraits<double> {
    static bool Read(const JsonValue& value, double& out, ReadContext& ctx, const JsonPath& at) {
        if (!value.is_number()) return content_detail::WrongKind(ctx, at, "a number", value);
        // Needs no range test, as the number already arrives as a double.
        out = value.number();
        return true;
    }
    static Json Write(double value, WriteContext&) { return DoubleToJson(value); }
};

template <>
struct FieldTraits<std::string> : PlainFieldTraits<std::string> {
    static bool Read(const JsonValue& value, std::string& out, ReadContext& ctx, const JsonPath& at) {
        if (!value.is_string()) return content_detail::WrongKind(ctx, at, "a string", value);
        out = value.str();
        return true;
    }
    // The bytes are passed on unchecked; ContentWriter::Print replaces those that are not valid
    // UTF-8.
    static Json Write(const std::string& value, WriteContext&) { return value; }
};

/// Enums: by name or by number; the names are declared once with TypeRegistry::Enum.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> : PlainFieldTraits<E> {
    static bool Read(const JsonValue& value, E& out, ReadContext& ctx, const JsonPath& at) {
        // Reading into a local first leaves `out` as it was when the name or number is refused.
        std::int64_t v = 0;
        if (!content_detail::ReadEnum(typeid(E), value, v, ctx, at)) return false;
        out = static_cast<E>(v);
        return true;
    }
    static Json Write(E value, WriteContext& ctx) {
        return content_detail::WriteEnum(typeid(E), static_cast<std::int64_t>(value), ctx);
    }
    // Hides the empty version in PlainFieldTraits, because the enum's names have to be declared.
    static void Require(std::vector<std::type_index>& types) { types.emplace_back(typeid(E)); }
};

/// Vectors and colours: arrays of numbers, [x, y], [x, y, z], [r, g, b, a].
template <class T, int N>
struct FloatTupleTraits : PlainFieldTraits<T> {
    static bool Read(const JsonValue& value, T& out, ReadContext& ctx, const JsonPath& at) {
        // All N numbers are read before the first is stored, so a fault in the last one leaves
        // `out` whole.
        float v[N];
        if (!content_detail::ReadFloats(value, v, N, Expected(), ctx, at)) return false;
        for (int i = 0; i < N; ++i) Element(out, i) = v[i];
        return true;
    }
    static Json Write(const T& value, WriteContext&) {
        Json out = Json::array();
        // Element returns a mutable reference because Read assigns through it; here the cast value
        // is merely read.
        for (int i = 0; i < N; ++i) out.push_back(FloatToJson(Element(const_cast<T&>(value), i)));
        return out;
    }

private:
    // Any N other than 2 or 3 gets the text for 4, so a tuple of another length needs a text of
    // its own.
    static const char* Expected() {
        return N == 2 ? "an array of 2 numbers" : N == 3 ? "an array of 3 numbers" : "an array of 4 numbers";
    }
    // Maps an index to a component, and so fixes the order in the file: for a Color, 0 to 3 are r,
    // g, b and a. The branch is chosen at compile time, so Color needs no index operator.
    static float& Element(T& v, int i) {
        if constexpr (std::is_same_v<T, Color>) {
            return i == 0 ? v.r : i == 1 ? v.g : i == 2 ? v.b : v.a;
        } else {
            return v[i];
        }
    }
};

template <>
struct FieldTraits<glm::vec2> : FloatTupleTraits<glm::vec2, 2> {};
template <>
struct FieldTraits<glm::vec3> : FloatTupleTraits<glm::vec3, 3> {};
template <>
struct FieldTraits<Color> : FloatTupleTraits<Color, 4> {};

template <>
struct FieldTraits<glm::ivec2> : PlainFieldTraits<glm::ivec2> {
    static bool Read(const JsonValue& value, glm::ivec2& out, ReadContext& ctx, const JsonPath& at) {
        if (!value.is_array() || value.size() != 2) return content_detail::WrongKind(ctx, at, "an array of 2 integers", value);
        // Going through the int32 traits gives each entry the range check and a path of its own,
        // ending in 0 or 1. If the second entry fails, the first has already been stored.
        for (int i = 0; i < 2; ++i)
            if (!FieldTraits<std::int32_t>::Read(value[i], out[i], ctx, JsonPath(at, static_cast<std::size_t>(i))))
                return false;
        return true;
    }
    static Json Write(const glm::ivec2& value, WriteContext&) { return Json::array({value.x, value.y}); }
};

/// References to nodes and components: the id the file gives the target, or null.
/// Copies inside a copied tree point to the copies; references outside it stay.
/// A Ref to an asset type (a material, a sprite) names the asset's path instead.
template <class T>
struct FieldTraits<Ref<T>> {
    // Decides at compile time between an asset path and an object id. The test needs the full
    // definition of T, so a forward declaration is not enough where these traits are used.
    static constexpr bool kAsset = std::is_base_of_v<Asset, T>;

    static bool Read(const JsonValue& value, Ref<T>& out, ReadContext& ctx, const JsonPath& at) {
        if (value.is_null()) {
            // A null in the file clears the reference, even when the member's default points at
            // something.
            out.Reset();
            return true;
        }
        if constexpr (kAsset) {
            std::shared_ptr<Asset> asset = content_detail::ReadAssetRef(
                value, ctx, at, typeid(T), [](Asset* a) { return dynamic_cast<T*>(a) != nullptr; });
            if (!asset) return false;
            // The test passed above has already proved the type, so a static_cast is enough.
            out.Reset(static_cast<T*>(asset.get()));
            return true;
        }
        Object* target = content_detail::ResolveId(value, ctx, at, typeid(T),
                                                   [](Object* o) { return dynamic_cast<T*>(o) != nullptr; });
        if (!target) return false;
        // T may be an interface that does not derive from Object, and then just a dynamic_cast can
        // get from one to the other.
        out.Reset(dynamic_cast<T*>(target));
        return true;
    }
    static Json Write(const Ref<T>& value, WriteContext& ctx) {
        if constexpr (kAsset) {
            return ctx.AssetPath(value.get());
        } else {
            // This call may give the target its id, which is why a tree's fields are written
            // before its nodes are assembled.
            return ctx.Reference(AsObject(value.get()));
        }
    }
    static void Copy(const Ref<T>& from, Ref<T>& to, CopyContext& ctx) {
        T* original = from.get();
        // Null for an empty reference, and also for a target that is no Object at all.
        Object* object = AsObject(original);
        Object* mapped = object ? ctx.Map(object) : nullptr;
        // Equal means there is nothing to redirect: the reference is empty, its target is no
        // Object, or the target has no copy in this tree. The original pointer is kept in all
        // these cases.
        if (mapped == object) {
            to.Reset(original);
        } else if constexpr (std::is_base_of_v<Object, T>) {
            to.Reset(static_cast<T*>(mapped));  // the copy has the original's type
        } else {
            // Reached when T is an interface: the copy is known as an Object and has to be cast
            // across to T.
            to.Reset(dynamic_cast<T*>(mapped));
        }
    }
    // Compares identity: two references are equal when they point at the same object, whatever two
    // different targets hold.
    static bool Equal(const Ref<T>& a, const Ref<T>& b, const TypeRegistry&) { return a.get() == b.get(); }
    static void Require(std::vector<std::type_index>&) {}

private:
    // An upcast where T derives from Object, else a run-time query, which requires T to have a
    // virtual function. Null stays null.
    static Object* AsObject(T* target) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return target;
        } else {
            return dynamic_cast<Object*>(target);
        }
    }
};

/// References to assets: the asset's path under the content folder, or null.
/// Loaded once by the asset database and shared by every reference.
template <class T>
struct FieldTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static bool Read(const JsonValue& value, std::shared_ptr<T>& out, ReadContext& ctx, const JsonPath& at) {
        if (value.is_null()) {
            out.reset();
            return true;
        }
        if (!value.is_string()) return content_detail::WrongKind(ctx, at, "an asset path (string) or null", value);
        std::shared_ptr<Asset> asset = ctx.LoadAsset(std::string(value.str()), at);
        if (!asset) return false;
        // The cast shares ownership with `asset` and gives null when the loaded asset is of
        // another type.
        std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(asset);
        if (!content_detail::CheckAssetType(asset, typed != nullptr, typeid(T), ctx, at)) return false;
        // Assigned last, so a failed load or a wrong type leaves the former asset in place.
        out = std::move(typed);
        return true;
    }
    static Json Write(const std::shared_ptr<T>& value, WriteContext& ctx) { return ctx.AssetPath(value.get()); }
    // Copies the pointer and not the asset, so both fields share one object.
    static void Copy(const std::shared_ptr<T>& from, std::shared_ptr<T>& to, CopyContext&) { to = from; }
    // Two separately loaded assets with the same contents count as different.
    static bool Equal(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b, const TypeRegistry&) { return a == b; }
    static void Require(std::vector<std::type_index>&) {}
};

/// Lists: JSON arrays of the element kind.
template <class E, class A>
struct FieldTraits<std::vector<E, A>> {
    static bool Read(const JsonValue& value, std::vector<E, A>& out, ReadContext& ctx, const JsonPath& at) {
        if (!value.is_array()) return content_detail::WrongKind(ctx, at, "an array", value);
        // Clearing before the resize makes each element start from its default. With resize alone,
        // a list that already held three entries would have the new ones read on top of the old.
        out.clear();
        out.resize(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            // std::vector<bool> packs its elements and cannot give out a bool reference, so the
            // value goes through a local.
            if constexpr (std::is_same_v<E, bool>) {
                bool v = false;
                if (!FieldTraits<bool>::Read(value[i], v, ctx, JsonPath(at, i))) return false;
                out[i] = v;
            } else {
                if (!FieldTraits<E>::Read(value[i], out[i], ctx, JsonPath(at, i))) return false;
            }
        }
        return true;
    }
    static Json Write(const std::vector<E, A>& value, WriteContext& ctx) {
        Json out = Json::array();
        for (std::size_t i = 0; i < value.size(); ++i) out.push_back(FieldTraits<E>::Write(value[i], ctx));
        return out;
    }
    static void Copy(const std::vector<E, A>& from, std::vector<E, A>& to, CopyContext& ctx) {
        // As in Read, old elements are dropped, so Copy works on default-built ones.
        to.clear();
        to.resize(from.size());
        for (std::size_t i = 0; i < from.size(); ++i) {
            if constexpr (std::is_same_v<E, bool>) {
                // The packed bits of std::vector<bool> again allow no reference, and plain bools
                // need no mapping.
                to[i] = from[i];
            } else {
                FieldTraits<E>::Copy(from[i], to[i], ctx);
            }
        }
    }
    static bool Equal(const std::vector<E, A>& a, const std::vector<E, A>& b, const TypeRegistry& registry) {
        // Must come before the loop, which indexes `b` by the size of `a`.
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!FieldTraits<E>::Equal(a[i], b[i], registry)) return false;
        return true;
    }
    // Passes the question inwards: a list of lists of an enum ends up adding the enum.
    static void Require(std::vector<std::type_index>& types) { FieldTraits<E>::Require(types); }
};

/// Maps by name (material properties): a JSON object, keys in the map's order.
template <class V, class C, class A>
struct FieldTraits<std::map<std::string, V, C, A>> {
    using Map = std::map<std::string, V, C, A>;
    static bool Read(const JsonValue& value, Map& out, ReadContext& ctx, const JsonPath& at) {
        if (!value.is_object()) return content_detail::WrongKind(ctx, at, "an object", value);
        out.clear();
        for (const JsonValue& member : value) {
            const std::string key(member.key());
            // Tested before out[key] below, which would create the entry and so hide a repeat. A
            // file that gives "a" twice fails at the second one and does not quietly keep the
            // later value.
            if (out.count(key)) return ctx.Fail(JsonPath(at, member.key()), "the key '" + key + "' is given twice");
            // The index operator makes a default V, and the value is read straight into it.
            if (!FieldTraits<V>::Read(member, out[key], ctx, JsonPath(at, member.key()))) return false;
        }
        return true;
    }
    static Json Write(const Map& value, WriteContext& ctx) {
        Json out = Json::object();
        for (const auto& [key, v] : value) out[key] = FieldTraits<V>::Write(v, ctx);
        return out;
    }
    static void Copy(const Map& from, Map& to, CopyContext& ctx) {
        to.clear();
        // Creates each entry by key and copies through the traits of V, so that references held in
        // a map are redirected too.
        for (const auto& [key, v] : from) FieldTraits<V>::Copy(v, to[key], ctx);
    }
    static bool Equal(const Map& a, const Map& b, const TypeRegistry& registry) {
        // With equal sizes, the loop can test `x` alone for the end, and `y` cannot run past its
        // own.
        if (a.size() != b.size()) return false;
        // Both maps are sorted the same way, so walking them in step finds any difference without
        // a lookup.
        for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y)
            if (x->first != y->first || !FieldTraits<V>::Equal(x->second, y->second, registry)) return false;
        return true;
    }
    static void Require(std::vector<std::type_index>& types) { FieldTraits<V>::Require(types); }
};

/// Sets of names (material keywords): an array of strings, in the set's order.
template <class C, class A>
struct FieldTraits<std::set<std::string, C, A>> : PlainFieldTraits<std::set<std::string, C, A>> {
    using Set = std::set<std::string, C, A>;
    static bool Read(const JsonValue& value, Set& out, ReadContext& ctx, const JsonPath& at) {
        if (!value.is_array()) return content_detail::WrongKind(ctx, at, "an array of strings", value);
        out.clear();
        for (std::size_t i = 0; i < value.size(); ++i) {
            std::string entry;
            if (!FieldTraits<std::string>::Read(value[i], entry, ctx, JsonPath(at, i))) return false;
            // insert reports false when the name is already there. The text has been moved out of
            // `entry` by then, so the message takes it from the JSON value.
            if (!out.insert(std::move(entry)).second)
                return ctx.Fail(JsonPath(at, i), "'" + std::string(value[i].str()) + "' is given twice");
        }
        return true;
    }
    static Json Write(const Set& value, WriteContext&) {
        Json out = Json::array();
        // The set's sorted order makes the output independent of the order in which names were
        // added.
        for (const std::string& entry : value) out.push_back(entry);
        return out;
    }
};

/// Editor callback lists: an array of {"target": component id, "method": name}, the
/// method one the target's type declares with TypeBuilder::Method.
template <>
struct FieldTraits<PersistentCallbackList> {
    static bool Read(const JsonValue& value, PersistentCallbackList& out, ReadContext& ctx, const JsonPath& at) {
        return content_detail::ReadCallbacks(value, out, ctx, at);
    }
    static Json Write(const PersistentCallbackList& value, WriteContext& ctx) {
        return content_detail::WriteCallbacks(value, ctx);
    }
    // Needs the context, unlike a plain list of values, because a callback's target can be a
    // component inside the copied tree.
    static void Copy(const PersistentCallbackList& from, PersistentCallbackList& to, CopyContext& ctx) {
        content_detail::CopyCallbacks(from, to, ctx);
    }
    static bool Equal(const PersistentCallbackList& a, const PersistentCallbackList& b, const TypeRegistry&) {
        return a == b;
    }
    static void Require(std::vector<std::type_index>&) {}
};

/// Fixed arrays: JSON arrays of exactly N entries.
template <class E, std::size_t N>
struct FieldTraits<std::array<E, N>> {
    static bool Read(const JsonValue& value, std::array<E, N>& out, ReadContext& ctx, const JsonPath& at) {
        if (!value.is_array()) return content_detail::WrongKind(ctx, at, "an array", value);
        // A fixed array cannot grow or shrink, so a different count is a fault: two entries for an
        // array of three give "expected an array of 3 entries, got 2".
        if (value.size() != N)
            return ctx.Fail(at, "expected an array of " + std::to_string(N) + " entries, got " +
                                    std::to_string(value.size()));
        // Unlike a vector, the array is not reset first: entries are read over what they held, and
        // those before a faulty one stay changed.
        for (std::size_t i = 0; i < N; ++i)
            if (!FieldTraits<E>::Read(value[i], out[i], ctx, JsonPath(at, i))) return false;
        return true;
    }
    static Json Write(const std::array<E, N>& value, WriteContext& ctx) {
        Json out = Json::array();
        for (const E& e : value) out.push_back(FieldTraits<E>::Write(e, ctx));
        return out;
    }
    static void Copy(const std::array<E, N>& from, std::array<E, N>& to, CopyContext& ctx) {
        // No size check is needed here or in Equal, as N is part of the type.
        for (std::size_t i = 0; i < N; ++i) FieldTraits<E>::Copy(from[i], to[i], ctx);
    }
    static bool Equal(const std::array<E, N>& a, const std::array<E, N>& b, const TypeRegistry& registry) {
        for (std::size_t i = 0; i < N; ++i)
            if (!FieldTraits<E>::Equal(a[i], b[i], registry)) return false;
        return true;
    }
    static void Require(std::vector<std::type_index>& types) { FieldTraits<E>::Require(types); }
};

}  // namespace platform
