#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ScreenBuilder.h"
#include "platform/content/DefaultContentFolder.h"

namespace platform {
class Asset;
class AssetDatabase;
class AudioClip;
class Camera;
class Node;
class Sprite;
class Template;
class TypeRegistry;
}  // namespace platform

class CurrencyData;
class TutorialContent;
class CustomizationManager;
class LevelListManager;
class TrafficController;
class UIManager;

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
        /// Folder of the car body templates; every file but the truck is a skin, and
        /// these are the bodies the cars on the road take.
        std::string bodies = "bodies";
        /// Folder of the further skins only the skins screen offers, after the bodies;
        /// left out when missing.
        std::string skins = "skins";
        std::string truck = "bodies/Truck.json";
        std::string car = "templates/Car.json";
        std::string out = "scenes/Game.json";
        /// A new skin every this many levels; 0: the skins spread evenly over the catalogue.
        int unlockEvery = 0;
    };

    explicit SceneBuilder(Options options);
    ~SceneBuilder();

    /// Writes everything; false, with `error` naming the file and the fault.
    bool Run(std::string& error);

    /// The level index each of `skinCount` skins unlocks at, ascending and distinct:
    /// the first is free (0); with `every` > 0 skin i opens at i * every - 1, else the
    /// rest spread evenly up to the last of `levelCount` levels.
    static std::vector<int> SkinUnlockLevels(std::size_t skinCount, int levelCount, int every);

private:
    bool WriteOwnAssets(std::string& error);
    /// The car skins: every road body but the truck, then the showroom's skins, each
    /// folder in file-name order.
    bool LoadInputs(std::string& error);
    bool LoadSkinFolder(const std::string& folder, const std::string& truckPath, std::string& error);
    /// The catalogue and every file the scene refers to, checked before anything is built.
    bool LoadSceneInputs(std::string& error);
    /// The catalogue's array under `key`, empty when there is none.
    nlohmann::json CatalogueList(const char* key) const;
    std::unique_ptr<platform::Node> BuildLevelButton() const;
    /// The demo scene of the hand widgets: a button per ExampleService operation.
    bool WriteTutorialDemo(std::string& error) const;
    /// The whole scene: world pieces here, the interface through ScreenBuilder.
    std::unique_ptr<platform::Node> BuildScene(std::string& error);
    platform::Camera& BuildCamera(platform::Node& root) const;
    void BuildScreenTest(platform::Node& root, platform::Camera& camera) const;
    LevelListManager* BuildCatalogue(platform::Node& root, std::string& error);
    CustomizationManager& BuildSkinsManager(platform::Node& managers) const;
    TrafficController& BuildTraffic(platform::Node& managers) const;
    void BuildMusic(platform::Node& root, UIManager& flow) const;
    UIManager& BuildFlow(platform::Node& canvas, LevelListManager& catalogueManager,
                         CustomizationManager& skinsManager) const;
    platform::Sprite* Sprite(const std::string& name) const;
    bool WriteText(const std::string& path, const std::string& text, std::string& error) const;
    template <class T>
    std::shared_ptr<T> Load(const std::string& path, std::string& error);

    static constexpr const char* kTutorialDemo = "scenes/TutorialDemo.json";

    Options options;
    std::unique_ptr<TutorialContent> tutorials;
    const platform::TypeRegistry& registry;
    std::unique_ptr<platform::AssetDatabase> assets;
    /// Everything loaded stays alive until the scene is written (Refs do not own).
    std::vector<std::shared_ptr<platform::Asset>> held;
    std::vector<std::string> pictureNames;
    std::vector<ScreenBuilder::Skin> skins;
    /// The first this many skins are the road bodies.
    std::size_t roadBodyCount = 0;

    // What LoadSceneInputs found.
    nlohmann::json catalogue;
    std::shared_ptr<platform::Template> truck, car, cameraSetup, levelButton;
    std::shared_ptr<platform::AudioClip> startSound, winSound, coinSound, loseSound, clickSound, menuMusic;
    /// By environment, in the catalogue's order; null for one without its own loop.
    std::vector<std::shared_ptr<platform::AudioClip>> environmentMusic;
    std::shared_ptr<CurrencyData> gold;
};
