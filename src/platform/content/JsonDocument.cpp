/*
 * Turns JSON text into a tree of JsonValue entries by recursive descent, and names or prints such
 * values for messages. Parse sets the shared cursor p, and ParseValue picks a parser from the next
 * character; each parser moves p past what it accepts. Container entries gather in pending and are
 * then copied as one run into a block, while strings with escapes are decoded into a deque. A
 * failing step records its place through Fail and returns false, which callers pass up until Parse
 * builds the error text.
 */
#include "platform/content/JsonDocument.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace platform {

namespace {

constexpr std::size_t kBlockSize = 4096;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Writes the code point in one to four bytes: the first byte's high bits give the length and each
// later byte carries six bits. U+20AC is below 0x10000, so it becomes E2 82 AC. Surrogates are not
// refused here; the caller must do that.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

/// strtod over [start, end), which needs a terminated copy.
double TerminatedStrtod(const char* start, const char* end) {
    // Up to 63 characters fit here with their terminator. The string for longer ones is declared
    // outside the branch because strtod still reads from it below.
    char small[64];
    std::string large;
    const auto length = static_cast<std::size_t>(end - start);
    const char* copy = small;
    if (length < sizeof small) {
        std::copy(start, end, small);
        small[length] = '\0';
    } else {
        large.assign(start, end);
        copy = large.c_str();
    }
    return std::strtod(copy, nullptr);
}

}  // namespace

const char* JsonValue::Describe() const {
    switch (kind) {
        case Type::Null: return "null";
        case Type::Boolean: return "a bool";
        case Type::Integer:
        case Type::Unsigned: return "an integer";
        case Type::Float: return "a fractional number";
        case Type::String: return "a string";
        case Type::Array: return "an array";
        case Type::Object: return "an object";
    }
    return "a value";
}

std::string JsonValue::ToText() const {
    char buffer[40];
    switch (kind) {
        case Type::Null: return "null";
        case Type::Boolean: return flag ? "true" : "false";
        case Type::Integer: return std::to_string(integer);
        case Type::Unsigned: return std::to_string(unsignedInteger);
        case Type::Float: std::snprintf(buffer, sizeof buffer, "%.17g", floating); return buffer;
        case Type::String: return "\"" + std::string(str()) + "\"";
        case Type::Array: return "[...]";
        case Type::Object: return "{...}";
    }
    return {};
}

// Line and column are worked out only on failure, by rescanning from the start. Columns count
// bytes, so a two-byte character before the error moves it by two. After a failure root() may
// still hold a value, as it does when only trailing text is wrong.
bool JsonDocument::Parse(std::string_view text, std::string& error) {
    first = p = text.data();
    last = text.data() + text.size();
    top = JsonValue();
    if (!ParseValue(top, 0)) {
    failed:
        int line = 1, column = 1;
        for (const char* c = first; c < errorAt && c < last; ++c) {
            if (*c == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        error = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + errorWhat;
        return false;
    }
    SkipSpace();
    if (p != last) {
        Fail(p, "unexpected text after the value");
        goto failed;
    }
    return true;
}

// Returns false so that a parser can fail in one statement. It keeps the pointer to the message,
// not a copy, so callers pass string literals.
bool JsonDocument::Fail(const char* at, const char* what) {
    errorAt = at;
    errorWhat = what;
    return false;
}

void JsonDocument::SkipSpace() {
    while (p < last && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
}

// Hands out a run of adjacent slots. When too few are left, the remainder is given up and a new
// block is taken: 4096 values, or exactly count if that is larger. Blocks are never resized, so
// pointers handed out earlier stay valid.
JsonValue* JsonDocument::Allocate(std::size_t count) {
    if (count > freeCount) {
        const std::size_t size = std::max(count, kBlockSize);
        blocks.push_back(std::make_unique<JsonValue[]>(size));
        free = blocks.back().get();
        freeCount = size;
    }
    JsonValue* out = free;
    free += count;
    freeCount -= count;
    return out;
}

bool JsonDocument::ParseValue(JsonValue& out, int depth) {
    SkipSpace();
    // The text need not be null-terminated, so p is compared with last before it is read, here and
    // in the other parsers.
    if (p == last) return Fail(p, "unexpected end of input");
    switch (*p) {
        case '{': return ParseContainer(out, depth, true);
        case '[': return ParseContainer(out, depth, false);
        case '"':
            out.kind = JsonValue::Type::String;
            return ParseString(out.text.data, out.text.length);
        case 't':
            out.kind = JsonValue::Type::Boolean;
            out.flag = true;
            return ParseLiteral("true");
        case 'f':
            out.kind = JsonValue::Type::Boolean;
            out.flag = false;
            return ParseLiteral("false");
        case 'n': out.kind = JsonValue::Type::Null; return ParseLiteral("null");
        default:
            if (*p == '-' || IsDigit(*p)) return ParseNumber(out);
            return Fail(p, "unexpected character");
    }
}

bool JsonDocument::ParseLiteral(std::string_view word) {
    if (static_cast<std::size_t>(last - p) < word.size() || std::string_view(p, word.size()) != word)
        return Fail(p, "unexpected character");
    p += word.size();
    return true;
}

// Expects p at the opening bracket. All open containers share pending, and base marks where this
// one's entries start. For [1,[2,3]] the inner call has base 1, copies 2 and 3 into a block and
// cuts pending back to the single entry 1 before its caller pushes the inner array.
bool JsonDocument::ParseContainer(JsonValue& out, int depth, bool isObject) {
    if (depth >= kMaxDepth) return Fail(p, "nested too deeply");
    const char close = isObject ? '}' : ']';
    ++p;
    const std::size_t base = pending.size();
    SkipSpace();
    // Empty containers are handled apart because the loop demands an entry on each pass, which is
    // also what refuses a trailing comma as in [1,].
    if (p < last && *p == close) {
        ++p;
    } else {
        for (;;) {
            // The entry is parsed into a local: nested containers grow `pending`.
            JsonValue entry;
            if (isObject) {
                SkipSpace();
                if (p == last || *p != '"') return Fail(p, "expected a key string");
                const char* key = nullptr;
                std::size_t keyLength = 0;
                if (!ParseString(key, keyLength)) return false;
                if (keyLength > std::numeric_limits<std::uint32_t>::max()) return Fail(key, "key too long");
                SkipSpace();
                if (p == last || *p != ':') return Fail(p, "expected ':'");
                ++p;
                if (!ParseValue(entry, depth + 1)) return false;
                entry.keyData = key;
                entry.keyLength = static_cast<std::uint32_t>(keyLength);
            } else if (!ParseValue(entry, depth + 1)) {
                return false;
            }
            pending.push_back(entry);
            SkipSpace();
            if (p == last) return Fail(p, "unexpected end of input");
            if (*p == ',') {
                ++p;
                continue;
            }
            if (*p == close) {
                ++p;
                break;
            }
            return Fail(p, isObject ? "expected ',' or '}'" : "expected ',' or ']'");
        }
    }
    const std::size_t count = pending.size() - base;
    JsonValue* items = count ? Allocate(count) : nullptr;
    std::copy(pending.begin() + static_cast<std::ptrdiff_t>(base), pending.end(), items);
    // Must follow the copy. The entries below base belong to the enclosing containers and stay.
    pending.resize(base);
    out.kind = isObject ? JsonValue::Type::Object : JsonValue::Type::Array;
    out.list.items = items;
    out.list.count = count;
    return true;
}

// Checks one multi-byte sequence and steps over it. The first byte sets how many follow; lo and hi
// narrow the second byte only. After E0 or F0 the raised minimum bars overlong forms, after ED the
// lowered maximum bars surrogates, and after F4 it bars values past U+10FFFF. C0, C1 and F5 upward
// match no branch.
bool JsonDocument::ValidateUtf8() {
    const auto byte = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(p[i]); };
    const unsigned char c = byte(0);
    int extra = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        extra = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
        extra = 2;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        extra = 3;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return Fail(p, "invalid UTF-8");
    }
    // Must come before the later bytes are read. E2 82 at the end of the text leaves 2 bytes with
    // extra at 2, so it is refused.
    if (last - p <= extra) return Fail(p, "invalid UTF-8");
    if (byte(1) < lo || byte(1) > hi) return Fail(p, "invalid UTF-8");
    for (int i = 2; i <= extra; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return Fail(p, "invalid UTF-8");
    p += extra + 1;
    return true;
}

// Without escapes, data points straight into the text. The first backslash copies what came before
// it into a new string in unescaped, and the rest is appended there. A deque does not move its
// elements when it grows at the end, so data stays valid even for short strings held inside the
// string object.
bool JsonDocument::ParseString(const char*& data, std::size_t& length) {
    const char* open = p++;
    const char* start = p;
    std::string* decoded = nullptr;
    for (;;) {
        if (p == last) return Fail(open, "unterminated string");
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"') break;
        if (c < 0x20) return Fail(p, "control character in a string");
        if (c >= 0x80) {
            const char* from = p;
            if (!ValidateUtf8()) return false;
            if (decoded) decoded->append(from, p);
            continue;
        }
        if (c != '\\') {
            if (decoded) *decoded += static_cast<char>(c);
            ++p;
            continue;
        }
        if (!decoded) {
            unescaped.emplace_back(start, p);
            decoded = &unescaped.back();
        }
        const char* escape = p++;
        if (p == last) return Fail(open, "unterminated string");
        switch (*p++) {
            case '"': *decoded += '"'; break;
            case '\\': *decoded += '\\'; break;
            case '/': *decoded += '/'; break;
            case 'b': *decoded += '\b'; break;
            case 'f': *decoded += '\f'; break;
            case 'n': *decoded += '\n'; break;
            case 'r': *decoded += '\r'; break;
            case 't': *decoded += '\t'; break;
            case 'u': {
                auto hex4 = [&](std::uint32_t& out) {
                    if (last - p < 4) return false;
                    out = 0;
                    for (int i = 0; i < 4; ++i) {
                        const int d = HexDigit(p[i]);
                        if (d < 0) return false;
                        out = out * 16 + static_cast<std::uint32_t>(d);
                    }
                    p += 4;
                    return true;
                };
                std::uint32_t cp = 0;
                if (!hex4(cp)) return Fail(escape, "invalid \\u escape");
                if (cp >= 0xDC00 && cp <= 0xDFFF) return Fail(escape, "invalid \\u escape");
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    std::uint32_t low = 0;
                    if (last - p < 2 || p[0] != '\\' || p[1] != 'u') return Fail(escape, "invalid \\u escape");
                    p += 2;
                    if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return Fail(escape, "invalid \\u escape");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                AppendUtf8(*decoded, cp);
                break;
            }
            default: return Fail(escape, "invalid escape");
        }
    }
    if (decoded) {
        data = decoded->data();
        length = decoded->size();
    } else {
        data = start;
        length = static_cast<std::size_t>(p - start);
    }
    ++p;
    return true;
}

// Checks the grammar first, leaving p at the end of the number, then converts. A fraction or
// exponent makes a Float even when the value is whole, so 1.0 and 1e2 are not integers.
bool JsonDocument::ParseNumber(JsonValue& out) {
    const char* start = p;
    const bool negative = *p == '-';
    if (negative) ++p;
    if (p == last || !IsDigit(*p)) return Fail(start, "invalid number");
    // A leading zero ends the integer part, so in 012 the cursor stops at the 1 and the caller
    // refuses the rest.
    if (*p == '0') {
        ++p;
    } else {
        while (p < last && IsDigit(*p)) ++p;
    }
    bool fractional = false;
    if (p < last && *p == '.') {
        ++p;
        if (p == last || !IsDigit(*p)) return Fail(start, "invalid number");
        while (p < last && IsDigit(*p)) ++p;
        fractional = true;
    }
    if (p < last && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < last && (*p == '+' || *p == '-')) ++p;
        if (p == last || !IsDigit(*p)) return Fail(start, "invalid number");
        while (p < last && IsDigit(*p)) ++p;
        fractional = true;
    }
    if (!fractional) {
        std::uint64_t magnitude = 0;
        bool overflow = false;
        for (const char* d = start + (negative ? 1 : 0); d < p; ++d) {
            const auto digit = static_cast<std::uint64_t>(*d - '0');
            // Tests before multiplying, as the result would wrap around. With 1844674407370955161
            // read so far, a next digit of 5 passes and gives the largest uint64, while 6
            // overflows.
            if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
                overflow = true;
                break;
            }
            magnitude = magnitude * 10 + digit;
        }
        if (!overflow) {
            constexpr auto maxSigned = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
            // The lowest int64 has a magnitude one above the highest, so it cannot be cast and
            // negated and is set directly. Anything lower, such as -9223372036854775809, falls
            // through to the double.
            if (negative && magnitude <= maxSigned + 1) {
                out.kind = JsonValue::Type::Integer;
                out.integer = magnitude == maxSigned + 1 ? std::numeric_limits<std::int64_t>::min()
                                                         : -static_cast<std::int64_t>(magnitude);
                return true;
            }
            if (!negative) {
                out.kind = magnitude <= maxSigned ? JsonValue::Type::Integer : JsonValue::Type::Unsigned;
                out.unsignedInteger = magnitude;
                return true;
            }
        }
    }
    // The grammar above already holds. from_chars is the fast way where the library
    // has it for doubles; it leaves out-of-range values (1e-400) to strtod, which
    // gives them as zero or infinity the way it always has.
    double value = 0;
#if defined(__cpp_lib_to_chars)
    const auto [end, status] = std::from_chars(start, p, value);
    if (status != std::errc() || end != p) value = TerminatedStrtod(start, p);
#else
    value = TerminatedStrtod(start, p);
#endif
    // JSON has no infinity, so a number as large as 1e400 is refused, while one that shrank to
    // zero is kept.
    if (!std::isfinite(value)) return Fail(start, "number out of range");
    out.kind = JsonValue::Type::Float;
    out.floating = value;
    return true;
}

}  // namespace platform
