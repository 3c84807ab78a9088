#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/content/DefaultContentFolder.h"
#include "platform/content/TemplateRef.h"

namespace platform {
class Asset;
class AssetDatabase;
class Node;
class Sprite;
class TypeRegistry;
}  // namespace platform

class CarSkin;

/// Writes the game scene and the content only it uses: the interface pictures,
/// the gold currency, the event channels and the level button template. The
/// scene is built in code with the game's components and written through the
/// registry, so every field and reference is checked as the game will read it.
class SceneBuilder {
public:
    /// Paths are relative to `content` unless said otherwise.
    struct Options {
        /// The content folder (a path of this machine).
        std::string content = platform::DefaultContentFolder();
        std::string catalogue = "levels/Catalogue.json";
        /// Folder of the car body templates; every file but the truck is a skin.
        std::string bodies = "bodies";
        std::string truck = "bodies/Truck.json";
        std::string car = "templates/Car.json";
        std::string out = "scenes/Game.json";
        /// A new skin every this many levels.
        int unlockEvery = 3;
    };

    explicit SceneBuilder(Options options);
    ~SceneBuilder();

    /// Writes everything; false, with `error` naming the file and the fault.
    bool Run(std::string& error);

private:
    struct Skin {
        std::string name;
        platform::TemplateRef<CarSkin> body;
    };

    bool WriteOwnAssets(std::string& error);
    bool LoadInputs(std::string& error);
    std::unique_ptr<platform::Node> BuildLevelButton() const;
    std::unique_ptr<platform::Node> BuildScene(std::string& error);
    platform::Sprite* Sprite(const std::string& name) const;
    bool WriteText(const std::string& path, const std::string& text, std::string& error) const;
    template <class T>
    std::shared_ptr<T> Load(const std::string& path, std::string& error);

    Options options;
    const platform::TypeRegistry& registry;
    std::unique_ptr<platform::AssetDatabase> assets;
    /// Everything loaded stays alive until the scene is written (Refs do not own).
    std::vector<std::shared_ptr<platform::Asset>> held;
    std::vector<std::string> pictureNames;
    std::vector<Skin> skins;
};
