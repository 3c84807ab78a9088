#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/JsonValue.h"

namespace platform {

/// A strict JSON parser (RFC 8259: UTF-8 text, no comments, no trailing commas)
/// into read-only values kept in a few large blocks. Content files are read with
/// it rather than with nlohmann::json, which allocates every value on its own and
/// was the larger part of loading a level. Strings without escapes point into the
/// parsed text, which must outlive the document.
class JsonDocument {
public:
    /// Containers nested deeper than this are refused, to keep the parser's recursion bounded.
    static constexpr int kMaxDepth = 1024;

    /// Parses `text`; false, with "line L, column C: what is wrong" in `error`, when it is not JSON.
    bool Parse(std::string_view text, std::string& error);
    const JsonValue& root() const { return top; }

private:
    bool ParseValue(JsonValue& out, int depth);
    bool ParseContainer(JsonValue& out, int depth, bool isObject);
    bool ParseString(const char*& data, std::size_t& length);
    bool ParseNumber(JsonValue& out);
    bool ParseLiteral(std::string_view word);
    bool ValidateUtf8();
    void SkipSpace();
    bool Fail(const char* at, const char* what);
    JsonValue* Allocate(std::size_t count);

    const char* first = nullptr;
    const char* p = nullptr;
    const char* last = nullptr;
    JsonValue top;
    std::vector<JsonValue> pending;  // entries of the containers being parsed
    std::vector<std::unique_ptr<JsonValue[]>> blocks;
    JsonValue* free = nullptr;
    std::size_t freeCount = 0;
    std::deque<std::string> unescaped;  // strings that had escapes
    const char* errorAt = nullptr;
    const char* errorWhat = nullptr;
};

}  // namespace platform
