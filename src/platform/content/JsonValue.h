#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

/// A read-only value of a parsed JsonDocument; it lives as long as the document
/// (and the text it was parsed from). Object members carry their key.
class JsonValue {
public:
    enum class Type : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

    JsonValue() : integer(0) {}

    Type type() const { return kind; }
    bool is_null() const { return kind == Type::Null; }
    bool is_boolean() const { return kind == Type::Boolean; }
    /// Integers that fit int64 are Integer; larger ones up to uint64 are Unsigned.
    bool is_number_integer() const { return kind == Type::Integer || kind == Type::Unsigned; }
    bool is_number_unsigned() const { return kind == Type::Unsigned; }
    bool is_number() const { return is_number_integer() || kind == Type::Float; }
    bool is_string() const { return kind == Type::String; }
    bool is_array() const { return kind == Type::Array; }
    bool is_object() const { return kind == Type::Object; }

    bool boolean() const { return flag; }
    /// Integer value; meaningful for Integer.
    std::int64_t int64() const { return integer; }
    std::uint64_t uint64() const { return unsignedInteger; }
    /// Any number as a double.
    double number() const {
        return kind == Type::Float ? floating : kind == Type::Unsigned ? static_cast<double>(unsignedInteger)
                                                                      : static_cast<double>(integer);
    }
    std::string_view str() const { return {text.data, text.length}; }

    /// Entries of an array or members of an object.
    std::size_t size() const { return is_array() || is_object() ? list.count : 0; }
    const JsonValue& operator[](std::size_t index) const { return list.items[index]; }
    const JsonValue* begin() const { return size() ? list.items : nullptr; }
    const JsonValue* end() const { return size() ? list.items + list.count : nullptr; }
    /// The key of an object member.
    std::string_view key() const { return {keyData, keyLength}; }
    /// The first member named `name`, or null.
    const JsonValue* find(std::string_view name) const {
        for (const JsonValue* it = begin(); it != end(); ++it)
            if (it->key() == name) return it;
        return nullptr;
    }

    /// "a string", "an array", ... for error messages.
    const char* Describe() const;
    /// The value as JSON text, for error messages (scalars; containers are abbreviated).
    std::string ToText() const;

private:
    friend class JsonDocument;

    Type kind = Type::Null;
    bool flag = false;
    std::uint32_t keyLength = 0;
    const char* keyData = nullptr;
    struct Text {
        const char* data;
        std::size_t length;
    };
    struct List {
        const JsonValue* items;
        std::size_t count;
    };
    union {
        std::int64_t integer;
        std::uint64_t unsignedInteger;
        double floating;
        Text text;
        List list;
    };
};

}  // namespace platform
