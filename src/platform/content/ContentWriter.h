#pragma once

#include <string>
#include <unordered_map>

#include "platform/content/JsonText.h"

namespace platform {

class Asset;
class Node;
class Object;
class TypeRegistry;

/// Turns assets and node trees back into content files. Fields equal to the
/// type's defaults are left out, so a file read and written again comes out as
/// it went in, as long as it was written in this canonical form.
class ContentWriter {
public:
    /// The file text of a template or a data asset; empty, with `error` set, when it
    /// cannot be saved (a reference out of the tree, an asset made in code, an
    /// undeclared component type).
    static std::string Write(const Asset& asset, const TypeRegistry& registry, std::string& error);
    /// A node tree as a template file. Objects named in `ids` keep those ids; any
    /// other object that is referenced gets a new one.
    static std::string WriteTree(const Node& root, const std::unordered_map<const Object*, std::string>* ids,
                                 const TypeRegistry& registry, std::string& error, const std::string& file = "");
    /// Two-space indents, with arrays of plain values on one line.
    static std::string Print(const Json& value);
};

}  // namespace platform
