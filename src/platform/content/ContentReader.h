#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Asset;
class AssetDatabase;
class Template;
class TypeRegistry;

/// Turns the text of a content file into an asset: a node tree into a Template,
/// a data asset into an object of its declared type. A file is taken whole or
/// not at all: on any fault the result is null and `error` says
/// "file#/json/pointer: what is wrong".
class ContentReader {
public:
    /// The one format version this build reads and writes.
    static constexpr int kFormatVersion = 1;

    /// `file` is the path under the content folder, used for messages, the asset's
    /// path and its name; `assets` resolves references to other assets (may be null
    /// when the file has none).
    static std::shared_ptr<Asset> Read(std::string_view text, std::string_view file, AssetDatabase* assets,
                                       const TypeRegistry& registry, std::string& error);

    /// A node-tree file read with the global registry; errors are logged.
    static std::shared_ptr<Template> ReadTemplate(std::string_view text, std::string_view file,
                                                  AssetDatabase* assets = nullptr);

    /// A file read over several calls, so that reading ahead makes no long frame: the
    /// first call parses the text, the second builds a node tree's nodes and components
    /// (or reads a data asset whole), the third reads the tree's fields. What it gives,
    /// asset or fault, is what Read gives.
    class Stages {
    public:
        Stages(std::string text, std::string file, AssetDatabase* assets, const TypeRegistry& registry);
        ~Stages();
        Stages(const Stages&) = delete;
        Stages& operator=(const Stages&) = delete;

        /// Does the next stage; false once none is left (the file is read or refused).
        bool Next();
        /// The asset, after the stages left: null, with `error` set, on any fault.
        std::shared_ptr<Asset> Result(std::string& error);

    private:
        struct State;
        std::unique_ptr<State> state;
    };
};

}  // namespace platform
