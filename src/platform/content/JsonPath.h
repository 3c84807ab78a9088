#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

/// Where a value sits in a content file, as a chain of links that lives on the
/// reader's stack; it costs nothing until an error turns it into a JSON pointer.
class JsonPath {
public:
    /// The document itself.
    JsonPath() = default;
    JsonPath(const JsonPath& parent, std::string_view theKey) : up(&parent), key(theKey), depth(parent.depth + 1) {}
    JsonPath(const JsonPath& parent, std::size_t theIndex)
        : up(&parent), index(theIndex), isIndex(true), depth(parent.depth + 1) {}

    /// RFC 6901 pointer, e.g. "/root/children/0/components/1/fields/maxSpeed".
    std::string ToPointer() const;
    int Depth() const { return depth; }

private:
    const JsonPath* up = nullptr;
    std::string_view key;
    std::size_t index = 0;
    bool isIndex = false;
    int depth = 0;
};

}  // namespace platform
