#include "SceneBuilder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "UiKit.h"
#include "UiPictures.h"
#include "game/economy/CurrencyData.h"
#include "game/economy/CustomizationButton.h"
#include "game/economy/CustomizationManager.h"
#include "game/economy/ExitColorManager.h"
#include "game/economy/UICurrency.h"
#include "game/economy/UICurrencyAnimationController.h"
#include "game/flow/CrashStreakUI.h"
#include "game/flow/LevelButton.h"
#include "game/flow/OrbitalCamera.h"
#include "game/flow/UIManager.h"
#include "game/levels/LevelContent.h"
#include "game/levels/LevelGenerator.h"
#include "game/levels/LevelListManager.h"
#include "game/services/SDKManager.h"
#include "game/vehicles/CarSkin.h"
#include "game/vehicles/CarWithAI.h"
#include "game/vehicles/OffScreenIndicator.h"
#include "game/vehicles/TrafficController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/ContentWriter.h"
#include "platform/content/CopyTree.h"
#include "platform/content/Template.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

using platform::Color;
using platform::Node;
using platform::RectTransform;
using Align = platform::Text::Alignment;

namespace {

// The interface's palette: night blue panels, warm yellow for what matters now,
// green for go, red for danger.
const Color kNight{0.08f, 0.11f, 0.22f, 1};
const Color kPanel{0.14f, 0.19f, 0.36f, 0.96f};
const Color kShade{0.02f, 0.03f, 0.08f, 0.72f};
const Color kYellow{1.0f, 0.78f, 0.12f, 1};
const Color kGreen{0.22f, 0.78f, 0.36f, 1};
const Color kRed{0.92f, 0.25f, 0.25f, 1};
const Color kBlue{0.22f, 0.52f, 0.95f, 1};
const Color kPurple{0.62f, 0.36f, 0.92f, 1};
const Color kOrange{1.0f, 0.55f, 0.15f, 1};
const Color kWhite{1, 1, 1, 1};
const Color kSoft{0.78f, 0.84f, 0.96f, 1};
const Color kClear{0, 0, 0, 0};

/// Skin swatches (feature pictures and skin previews), cycled past the last.
const Color kSkinColors[] = {{0.93f, 0.27f, 0.25f, 1}, {0.20f, 0.55f, 0.95f, 1}, {0.25f, 0.80f, 0.40f, 1},
                             {1.00f, 0.75f, 0.15f, 1}, {0.65f, 0.38f, 0.92f, 1}, {0.15f, 0.80f, 0.80f, 1},
                             {1.00f, 0.50f, 0.70f, 1}, {0.55f, 0.58f, 0.62f, 1}};
constexpr int kMinSkinButtons = 6;
constexpr float kBarHeight = 360;  // the feature picture's side; the reveal mask grows to it
constexpr int kVehicleMask = 1 << 8;

std::string SkinPicture(std::size_t i) { return "Skin" + std::to_string(i % std::size(kSkinColors)); }

/// "sports_car" -> "Sports Car": file stems read as skin names.
std::string DisplayName(const std::string& stem) {
    std::string out;
    bool start = true;
    for (char c : stem) {
        if (c == '_' || c == '-' || c == ' ') {
            out += ' ';
            start = true;
            continue;
        }
        if (!start && std::isupper(static_cast<unsigned char>(c)) && !out.empty() && out.back() != ' ' &&
            std::islower(static_cast<unsigned char>(out.back())))
            out += ' ';
        out += start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        start = false;
    }
    return out;
}

bool ReadDifficulty(const std::string& name, LevelDifficulty& out) {
    static const std::map<std::string, LevelDifficulty> names{{"EASY", LevelDifficulty::EASY},
                                                              {"MEDIUM", LevelDifficulty::MEDIUM},
                                                              {"HARD", LevelDifficulty::HARD},
                                                              {"SUPER_EASY", LevelDifficulty::SUPER_EASY}};
    auto it = names.find(name);
    if (it == names.end()) return false;
    out = it->second;
    return true;
}

void SetActive(Node& node, bool active) {
    // Detached nodes run no hooks, so the flag alone is what the file keeps.
    node.SetActive(active);
}

}  // namespace

SceneBuilder::SceneBuilder(Options o) : options(std::move(o)), registry(platform::TypeRegistry::Global()) {}

SceneBuilder::~SceneBuilder() = default;

platform::Sprite* SceneBuilder::Sprite(const std::string& name) const {
    const std::string path = UiPictures::SpritePath(name);
    for (const auto& asset : held)
        if (asset->path == path) return dynamic_cast<platform::Sprite*>(asset.get());
    return nullptr;
}

bool SceneBuilder::WriteText(const std::string& path, const std::string& text, std::string& error) const {
    const std::filesystem::path file = std::filesystem::path(options.content) / path;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out.flush()) {
        error = path + ": cannot write the file";
        return false;
    }
    return true;
}

template <class T>
std::shared_ptr<T> SceneBuilder::Load(const std::string& path, std::string& error) {
    std::string why;
    std::shared_ptr<platform::Asset> asset = assets->LoadForReference(path, why);
    auto typed = std::dynamic_pointer_cast<T>(asset);
    if (!typed) {
        error = why.empty() ? path + ": not the kind of file expected here" : why;
        return nullptr;
    }
    held.push_back(asset);
    return typed;
}

bool SceneBuilder::WriteOwnAssets(std::string& error) {
    const Color white = kWhite;
    std::vector<UiPictures::Picture> pictures = {
        UiPictures::Rounded("Rounded", 96, 30, white),
        UiPictures::Rounded("Panel", 256, 22, white),
        UiPictures::Frame("Frame", 96, 26, 9, white),
        UiPictures::Disc("Disc", 64, white),
        UiPictures::Coin("Coin", 64),
        UiPictures::Arrow("Arrow", 64, white),
        UiPictures::Rounded("LevelLocked", 96, 30, Color(0.36f, 0.40f, 0.52f, 1)),
        UiPictures::Rounded("LevelPlayed", 96, 30, kGreen),
        UiPictures::Rounded("LevelCurrent", 96, 30, kYellow),
        UiPictures::Rounded("FeatureBack", 96, 22, Color(0.09f, 0.12f, 0.24f, 1)),
    };
    for (std::size_t i = 0; i < std::size(kSkinColors); ++i)
        pictures.push_back(UiPictures::Rounded(SkinPicture(i), 96, 22, kSkinColors[i]));
    if (!UiPictures::Write(options.content, pictures, registry, error)) return false;
    for (const auto& p : pictures) {
        pictureNames.push_back(p.name);
        if (!Load<platform::Sprite>(UiPictures::SpritePath(p.name), error)) return false;
    }

    CurrencyData gold;
    gold.currencyShopKey = "gold";
    gold.currencyKey = "Gold";
    gold.initialCurrencyAmount = 0;
    for (const auto& asset : held)
        if (asset->path == UiPictures::SpritePath("Coin")) gold.currencyImage = std::dynamic_pointer_cast<platform::Sprite>(asset);
    std::string text = platform::ContentWriter::Write(gold, registry, error);
    if (text.empty() || !WriteText("currency/Gold.json", text, error)) return false;

    std::unique_ptr<Node> button = BuildLevelButton();
    text = platform::ContentWriter::WriteTree(*button, nullptr, registry, error, "templates/LevelButton.json");
    return !text.empty() && WriteText("templates/LevelButton.json", text, error);
}

std::unique_ptr<Node> SceneBuilder::BuildLevelButton() const {
    UiKit ui;
    auto root = std::make_unique<Node>("LevelButton");
    root->layer = 5;
    RectTransform& rt = RectTransform::Of(*root);
    rt.setAnchors({0, 1}, {0, 1});
    rt.setPivot({0.5f, 0.5f});
    rt.setSizeDelta({720, 170});
    auto& image = root->AddComponent<platform::Image>();
    image.sprite.Reset(Sprite("LevelLocked"));
    auto& button = root->AddComponent<platform::Button>();
    button.disabledColor = Color(0.75f, 0.78f, 0.85f, 0.75f);
    auto& level = root->AddComponent<LevelButton>();
    level.success.Reset(Sprite("LevelPlayed"));
    level.current.Reset(Sprite("LevelCurrent"));
    level.locked.Reset(Sprite("LevelLocked"));
    level.Image.Reset(&image);
    level.Button.Reset(&button);

    // A strip of road with its centre line: played and current levels show it.
    platform::Image& road = ui.Box(*root, "RoadOutline", {{0, 0.5f}, {0, 0.5f}}, {60, 0}, {70, 140},
                                   Color(0.18f, 0.19f, 0.23f, 1), Sprite("Rounded"));
    for (int i = 0; i < 3; ++i) ui.Box(road.node(), "Dash", UiKit::centre, {0, 40.0f - 40.0f * i}, {10, 24}, kWhite, nullptr);
    SetActive(road.node(), false);
    level.roadOutline.Reset(&road.node());

    ui.Label(*root, "Caption", {{0, 0.5f}, {0, 0.5f}}, {200, 0}, {200, 60}, "LEVEL", 40, Color(1, 1, 1, 0.85f), true,
             Align::MiddleLeft);
    level.LevelText.Reset(&ui.Label(*root, "Number", UiKit::centre, {0, 0}, {300, 140}, "1", 84, kWhite));

    platform::Image& lock = ui.Box(*root, "Lock", {{1, 0.5f}, {1, 0.5f}}, {-80, 0}, {96, 96},
                                   Color(0.1f, 0.12f, 0.2f, 0.9f), Sprite("Disc"));
    ui.Box(lock.node(), "Shackle", UiKit::centre, {0, 12}, {38, 44}, kSoft, Sprite("Frame"));
    ui.Box(lock.node(), "Body", UiKit::centre, {0, -12}, {50, 36}, kSoft, Sprite("Rounded"));
    level.lockedsign.Reset(&lock.node());
    return root;
}

bool SceneBuilder::LoadInputs(std::string& error) {
    namespace fs = std::filesystem;
    const fs::path content(options.content);
    std::vector<std::string> stems;
    std::error_code ec;
    const fs::path bodies = content / options.bodies;
    if (!fs::is_directory(bodies, ec)) {
        error = options.bodies + ": no such folder (the car body templates are needed)";
        return false;
    }
    std::string truckPath;
    if (!platform::AssetDatabase::NormalisePath(options.truck, truckPath)) truckPath = options.truck;
    for (const auto& entry : fs::directory_iterator(bodies, ec)) {
        if (entry.path().extension() != ".json") continue;
        const std::string path = options.bodies + "/" + entry.path().filename().string();
        std::string normal;
        platform::AssetDatabase::NormalisePath(path, normal);
        if (normal == truckPath) continue;
        stems.push_back(entry.path().stem().string());
    }
    std::sort(stems.begin(), stems.end());
    if (stems.empty()) {
        error = options.bodies + ": holds no car body other than the truck";
        return false;
    }
    for (const std::string& stem : stems) {
        auto templ = Load<platform::Template>(options.bodies + "/" + stem + ".json", error);
        if (!templ) return false;
        if (!templ->root() || !templ->root()->GetComponent<CarSkin>()) {
            error = options.bodies + "/" + stem + ".json: its root carries no CarSkin";
            return false;
        }
        skins.push_back({DisplayName(stem), platform::TemplateRef<CarSkin>(templ)});
    }
    return true;
}

std::unique_ptr<Node> SceneBuilder::BuildScene(std::string& error) {
    // Inputs made elsewhere: the catalogue, its levels and scenery, the car, the bodies.
    std::ifstream catalogueFile(std::filesystem::path(options.content) / options.catalogue, std::ios::binary);
    if (!catalogueFile) {
        error = options.catalogue + ": cannot read the file (the level catalogue is needed)";
        return nullptr;
    }
    nlohmann::json catalogue = nlohmann::json::parse(catalogueFile, nullptr, false);
    if (catalogue.is_discarded() || !catalogue.is_object()) {
        error = options.catalogue + ": not a JSON object";
        return nullptr;
    }
    auto list = [&](const char* key) {
        const auto it = catalogue.find(key);
        return it != catalogue.end() && it->is_array() ? *it : nlohmann::json::array();
    };
    const nlohmann::json levels = list("levels");
    if (levels.empty()) {
        error = options.catalogue + "#/levels: needs at least one level";
        return nullptr;
    }
    if (!LoadInputs(error)) return nullptr;
    auto truck = Load<platform::Template>(options.truck, error);
    if (!truck) return nullptr;
    if (!truck->root() || !truck->root()->GetComponent<CarSkin>()) {
        error = options.truck + ": its root carries no CarSkin";
        return nullptr;
    }
    auto car = Load<platform::Template>(options.car, error);
    if (!car) return nullptr;
    if (!car->root() || !car->root()->GetComponent<CarWithAI>()) {
        error = options.car + ": its root carries no CarWithAI";
        return nullptr;
    }
    std::shared_ptr<platform::AudioClip> sounds[3];
    const char* soundFiles[3] = {"sounds/Start.wav", "sounds/Win.wav", "sounds/Coin.wav"};
    for (int i = 0; i < 3; ++i)
        if (!(sounds[i] = Load<platform::AudioClip>(soundFiles[i], error))) return nullptr;
    auto gold = Load<CurrencyData>("currency/Gold.json", error);
    auto levelButton = Load<platform::Template>("templates/LevelButton.json", error);
    if (!gold || !levelButton) return nullptr;

    // The camera set-up the levels were generated with: the same pose, field of view and
    // screen test in play, or the game would judge "on screen" unlike the generator.
    if (!catalogue.contains("cameraTemplate") || !catalogue["cameraTemplate"].is_string()) {
        error = options.catalogue + "#/cameraTemplate: needs the camera set-up the levels were made with";
        return nullptr;
    }
    const std::string cameraFile = catalogue["cameraTemplate"].get<std::string>();
    auto cameraSetup = Load<platform::Template>(cameraFile, error);
    if (!cameraSetup) return nullptr;
    const Node* setupRoot = cameraSetup->root();
    const auto* setupCamera = setupRoot ? setupRoot->GetComponent<platform::Camera>() : nullptr;
    const auto* setupGenerator = setupRoot ? setupRoot->GetComponentInChildren<LevelGenerator>(true) : nullptr;
    if (!setupCamera || !setupGenerator) {
        error = cameraFile + ": needs a Camera on its root and a LevelGenerator under it";
        return nullptr;
    }

    UiKit ui;
    ui.rounded = Sprite("Rounded");
    auto root = std::make_unique<Node>("Game");

    // The camera frames each level from the level's own set-up; this pose is the menu's.
    Node& cameraNode = root->AddChild("Main Camera");
    cameraNode.setLocalPosition(setupRoot->localPosition());
    cameraNode.setLocalRotation(setupRoot->localRotation());
    auto& camera = cameraNode.AddComponent<platform::Camera>();
    camera.isMain = true;
    camera.fieldOfView = setupCamera->fieldOfView;
    camera.farClipPlane = std::max(1000.0f, setupCamera->farClipPlane);
    camera.backgroundColor = Color(0.55f, 0.76f, 0.92f, 1);
    cameraNode.AddComponent<OrbitalCamera>();

    Node& sun = root->AddChild("Directional Light");
    sun.setLocalEulerAngles({50, 330, 0});
    auto& light = sun.AddComponent<platform::Light>();
    light.type = platform::Light::Type::Directional;
    light.color = Color(1, 0.96f, 0.88f, 1);
    light.intensity = 1.1f;

    // The screen test: a crash counts when a car is on the portrait screen; the
    // preferred band keeps generated levels off the top bar and the bottom buttons.
    Node& generatorNode = root->AddChild("LevelGenerator");
    auto& generator = generatorNode.AddComponent<LevelGenerator>();
    generator.screenSize = setupGenerator->screenSize;
    generator.widthRatio = setupGenerator->widthRatio;
    generator.heightRatio = setupGenerator->heightRatio;
    generator._camera.Reset(&camera);

    // The catalogue, with the scenery and decoration it switches per level.
    Node& levelsNode = root->AddChild("Levels");
    auto& catalogueManager = levelsNode.AddComponent<LevelListManager>();
    const nlohmann::json environments = list("environments");
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto& entry = levels[i];
        const std::string at = options.catalogue + "#/levels/" + std::to_string(i);
        if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string()) {
            error = at + "/file: needs the level's file";
            return nullptr;
        }
        LevelContentContainer container;
        const std::string difficulty = entry.value("difficulty", std::string("EASY"));
        if (!ReadDifficulty(difficulty, container.LevelDifficulty)) {
            error = at + "/difficulty: '" + difficulty + "' is not EASY, MEDIUM, HARD or SUPER_EASY";
            return nullptr;
        }
        auto templ = Load<platform::Template>(entry["file"].get<std::string>(), error);
        if (!templ) return nullptr;
        if (!templ->root() || !templ->root()->GetComponent<LevelContent>()) {
            error = entry["file"].get<std::string>() + ": its root carries no LevelContent";
            return nullptr;
        }
        container.LevelContent = platform::TemplateRef<LevelContent>(templ);
        catalogueManager.LevelList.push_back(container);
    }
    auto copyTrees = [&](const nlohmann::json& files, const char* key, const char* field, Node& parent,
                         bool active, std::vector<platform::Ref<Node>>& out) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::string at = options.catalogue + "#/" + key + "/" + std::to_string(i);
            const nlohmann::json& value = field ? files[i].value(field, nlohmann::json()) : files[i];
            if (!value.is_string()) {
                error = at + (field ? std::string("/") + field : std::string()) + ": needs a template file";
                return false;
            }
            auto templ = Load<platform::Template>(value.get<std::string>(), error);
            if (!templ) return false;
            if (!templ->root()) {
                error = value.get<std::string>() + ": holds no node tree";
                return false;
            }
            Node& copy = parent.AddChild(platform::CopyTree(*templ->root(), registry));
            SetActive(copy, active);
            out.push_back(&copy);
        }
        return true;
    };
    // The first environment shows behind the menu; each level picks its own.
    if (!copyTrees(environments, "environments", "scenery", levelsNode.AddChild("Environments"), false,
                   catalogueManager.envList) ||
        !copyTrees(list("decorationIn"), "decorationIn", nullptr, levelsNode.AddChild("DecorationIn"), false,
                   catalogueManager.detailListIn) ||
        !copyTrees(list("decorationOut"), "decorationOut", nullptr, levelsNode.AddChild("DecorationOut"), true,
                   catalogueManager.detailListOut))
        return nullptr;
    if (!catalogueManager.envList.empty()) SetActive(*catalogueManager.envList.front(), true);

    // Scene-wide services.
    Node& managers = root->AddChild("Managers");
    auto& skinsManager = managers.AddComponent<CustomizationManager>();
    for (const Skin& skin : skins) skinsManager.carSkins.push_back(skin.body);
    skinsManager.TruckSkin = platform::TemplateRef<CarSkin>(truck);
    auto& exitColors = managers.AddComponent<ExitColorManager>();
    exitColors.colorList = {kRed, kBlue, kGreen, kYellow, kPurple, Color(0.15f, 0.8f, 0.8f, 1)};
    auto& traffic = managers.AddComponent<TrafficController>();
    traffic.vehicleMask = kVehicleMask;
    managers.AddComponent<SDKManager>();

    // The interface: one portrait canvas; later siblings draw above earlier ones.
    Node& canvasNode = root->AddChild("Canvas");
    canvasNode.layer = 5;
    canvasNode.AddComponent<platform::Canvas>();
    RectTransform::Of(canvasNode);
    auto& flow = canvasNode.AddComponent<UIManager>();
    auto& audio = canvasNode.AddComponent<platform::AudioSource>();
    audio.playOnAwake = false;
    flow.audioSource.Reset(&audio);
    flow.startSound.Reset(sounds[0].get());
    flow.winSound.Reset(sounds[1].get());
    flow.coinSound.Reset(sounds[2].get());
    flow.undoCost = 20;
    flow.skipLevelCost = 50;
    flow.levelListManager.Reset(&catalogueManager);
    flow.goldCurrency = gold;
    flow.customizationManager.Reset(&skinsManager);
    flow.CarPrefab = platform::TemplateRef<CarWithAI>(car);
    flow.levelButton = platform::TemplateRef<LevelButton>(levelButton);

    // ---- Level menu ------------------------------------------------------------
    Node& menu = ui.Fill(canvasNode, "LevelMenu").node();
    flow.LevelMenu.Reset(&menu);
    ui.FillBox(menu, "Shade", Color(kNight.r, kNight.g, kNight.b, 0.82f));
    ui.Label(menu, "Title", UiKit::top, {0, -200}, {1000, 130}, "CRASHROADS", 110, kYellow);
    ui.Label(menu, "Tagline", UiKit::top, {0, -300}, {1000, 60}, "TAP CARS.  CAUSE CRASHES.", 42, kSoft);
    platform::Image& scrollBack =
        ui.Box(menu, "LevelScroll", {{0.5f, 1}, {0.5f, 1}}, {0, -370}, {820, 1080}, Color(0, 0, 0, 0.28f), Sprite("Panel"));
    auto& scroll = scrollBack.node().AddComponent<platform::ScrollRect>();
    scrollBack.node().AddComponent<platform::RectMask>();
    RectTransform& listRect = ui.Rect(scrollBack.node(), "LevelList", UiKit::top, {0, 0}, {0, 0});
    listRect.setAnchors({0, 1}, {1, 1});
    listRect.setPivot({0.5f, 1});
    listRect.setSizeDelta({0, 0});
    auto& layout = listRect.node().AddComponent<platform::VerticalLayoutGroup>();
    layout.paddingLeft = layout.paddingRight = 40;
    layout.paddingTop = layout.paddingBottom = 36;
    layout.spacing = 28;
    scroll.content.Reset(&listRect);
    flow.scrollRect.Reset(&scroll);
    flow.levelButtonParent.Reset(&listRect.node());

    platform::Button& play = ui.Button(menu, "Play", UiKit::bottom, {0, 250}, {760, 190}, kGreen, "");
    flow.playButton.Reset(&play);
    flow.playText.Reset(&ui.FillLabel(play.node(), "PlayText", "PLAY LEVEL 1", 74, kWhite));
    platform::Button& skinsButton = ui.Button(menu, "Skins", UiKit::bottom, {0, 90}, {420, 110}, kPurple, "SKINS", 52);
    skinsButton.onClick.persistentCalls.Add(skinsManager, "Open");
    platform::Image& badge =
        ui.Box(skinsButton.node(), "SkinBadge", UiKit::topRight, {-10, -10}, {70, 70}, kRed, Sprite("Disc"));
    ui.FillLabel(badge.node(), "Mark", "!", 50, kWhite);
    badge.raycastTarget = false;
    SetActive(badge.node(), false);
    flow.skinNotification.Reset(&badge.node());

    // ---- Game screen -------------------------------------------------------------
    Node& game = ui.Fill(canvasNode, "GameScreen").node();
    SetActive(game, false);
    flow.GameScreen.Reset(&game);
    platform::Image& bar = ui.Box(game, "TopBar", {{0.5f, 1}, {0.5f, 1}}, {0, 30}, {1120, 350}, kPanel, Sprite("Panel"));
    bar.raycastTarget = false;
    platform::Button& menuButton = ui.Button(game, "MenuButton", UiKit::topLeft, {130, -80}, {200, 100}, kBlue, "MENU", 44);
    flow.menu.Reset(&menuButton);
    platform::Text& levelText = ui.Label(game, "Level", UiKit::top, {0, -80}, {460, 100}, "LEVEL 1", 76, kWhite);
    flow.levelText.Reset(&levelText);
    flow.difficultyLabel.Reset(&ui.Label(game, "Difficulty", UiKit::top, {0, -150}, {400, 50}, "", 42, kRed));
    flow.timer.Reset(&ui.Label(game, "Timer", UiKit::top, {0, -225}, {400, 80}, "", 64, kYellow));

    auto counter = [&](const char* name, float side, const char* caption, const std::string& value) -> platform::Text& {
        platform::Image& box = ui.Box(game, name, {{side, 1}}, {side == 0 ? 175.0f : -175.0f, -215}, {290, 150},
                                      Color(0, 0, 0, 0.3f));
        box.raycastTarget = false;
        ui.Label(box.node(), "Caption", UiKit::top, {0, -30}, {280, 44}, caption, 36, kSoft);
        return ui.Label(box.node(), "Value", UiKit::bottom, {0, 52}, {280, 90}, value, 76, kWhite);
    };
    flow.MoveCountText.Reset(&counter("Moves", 0, "MOVES", "3"));
    flow.crashCountText.Reset(&counter("Crashes", 1, "CRASHES", "0/1"));

    // Health icons on a white strip that flashes green for a counted error.
    platform::Image& strip = ui.Box(game, "Healths", UiKit::top, {0, -360}, {330, 96}, kWhite);
    strip.raycastTarget = false;
    flow.errorPanel.Reset(&strip);
    for (int i = 0; i < 3; ++i) {
        platform::Image& heart = ui.Box(strip.node(), "Health", UiKit::centre, {-100.0f + 100.0f * i, 0}, {66, 66}, kRed,
                                        Sprite("Disc"));
        heart.raycastTarget = false;
        platform::Text& mark = ui.FillLabel(heart.node(), "Lost", "X", 56, Color(0.15f, 0.15f, 0.2f, 1));
        SetActive(mark.node(), false);
        flow.healths.push_back(&heart.node());
    }

    platform::Button& undo = ui.Button(game, "Undo", {{0, 0}, {0, 0}}, {50, 50}, {300, 150}, kBlue, "");
    undo.node().GetComponent<RectTransform>()->setPivot({0, 0});
    ui.Label(undo.node(), "Caption", UiKit::top, {0, -45}, {280, 60}, "UNDO", 50, kWhite);
    ui.Box(undo.node(), "Coin", UiKit::bottom, {-40, 42}, {50, 50}, kWhite, Sprite("Coin"));
    flow.undoCostText.Reset(&ui.Label(undo.node(), "UndoCost", UiKit::bottom, {30, 42}, {120, 56}, "20", 44, kYellow));
    flow.undoButton.Reset(&undo);
    flow.undoGroup.Reset(&undo.node().AddComponent<platform::CanvasGroup>());
    platform::Button& replay = ui.Button(game, "Replay", {{1, 0}, {1, 0}}, {-50, 50}, {300, 150}, kOrange, "REPLAY", 50);
    replay.node().GetComponent<RectTransform>()->setPivot({1, 0});
    flow.replay.Reset(&replay);

    // ---- Crash streak banner -------------------------------------------------------
    platform::Text& streak =
        ui.Label(canvasNode, "StreakBanner", UiKit::centre, {0, 380}, {1000, 140}, "CRASH STREAK X1", 88, kClear);
    auto& streakUi = streak.node().AddComponent<CrashStreakUI>();
    streakUi.streaktext.Reset(&streak);
    streakUi.finalColor = kYellow;

    // ---- Win screen -----------------------------------------------------------------
    Node& win = ui.Fill(canvasNode, "WinScreen").node();
    SetActive(win, false);
    flow.WinScreen.Reset(&win);
    ui.FillBox(win, "Shade", kShade);
    Node& winCard = ui.Box(win, "Card", UiKit::centre, {0, 0}, {940, 1360}, kPanel, Sprite("Panel")).node();
    flow.winText.Reset(&ui.Label(winCard, "WinText", UiKit::top, {0, -110}, {900, 120}, "Level 1 Complete!", 80, kYellow));
    ui.Box(winCard, "RewardCoin", UiKit::top, {-90, -250}, {110, 110}, kWhite, Sprite("Coin"));
    flow.goldText.Reset(&ui.Label(winCard, "GoldText", UiKit::top, {60, -250}, {220, 120}, "100", 96, kWhite, true,
                                  Align::MiddleLeft));
    // The next skin: its picture rises inside its frame as the bar fills.
    platform::Image& back = ui.Box(winCard, "FeatureBack", UiKit::centre, {0, 40}, {kBarHeight, kBarHeight}, kWhite,
                                   Sprite("FeatureBack"));
    flow.back.Reset(&back);
    RectTransform& mask = ui.Rect(back.node(), "FeatureMask", UiKit::bottom, {0, 0}, {kBarHeight, kBarHeight * 0.4f});
    mask.setPivot({0.5f, 0});
    mask.node().AddComponent<platform::RectMask>();
    flow.maskImage.Reset(&mask);
    platform::Image& contentImage = ui.Box(mask.node(), "FeatureContent", {{0.5f, 0}, {0.5f, 0}}, {0, 0},
                                           {kBarHeight, kBarHeight}, kWhite, Sprite(SkinPicture(1)));
    contentImage.node().GetComponent<RectTransform>()->setPivot({0.5f, 0});
    flow.content.Reset(&contentImage);
    platform::Image& frame = ui.Box(back.node(), "FeatureFrame", UiKit::centre, {0, 0}, {kBarHeight, kBarHeight},
                                    kYellow, Sprite("Frame"));
    flow.frame.Reset(&frame);
    ui.Label(winCard, "NextSkin", UiKit::centre, {0, 280}, {800, 60}, "NEXT SKIN", 42, kSoft);
    flow.featureName.Reset(&ui.Label(winCard, "FeatureName", UiKit::centre, {0, -200}, {800, 80}, "", 62, kWhite));
    flow.featureRatioText.Reset(
        &ui.Label(winCard, "FeatureRatio", UiKit::centre, {0, -280}, {400, 80}, "%0", 70, kYellow));
    platform::Button& getButton = ui.Button(winCard, "Get", UiKit::bottom, {0, 250}, {700, 170}, kGreen, "COLLECT", 70);
    flow.get.Reset(&getButton);
    platform::Button& rvGet = ui.Button(winCard, "RvGet", UiKit::bottom, {0, 90}, {460, 110}, kBlue, "WATCH AD", 46);
    flow.rvGet.Reset(&rvGet);
    platform::Button& selectSkin =
        ui.Button(win, "SelectSkin", UiKit::centre, {0, -790}, {640, 130}, kPurple, "USE NEW SKIN", 56);
    SetActive(selectSkin.node(), false);
    flow.selectSkinButton.Reset(&selectSkin);

    // ---- Lose screen ----------------------------------------------------------------
    Node& lose = ui.Fill(canvasNode, "LoseScreen").node();
    SetActive(lose, false);
    flow.LoseScreen.Reset(&lose);
    ui.FillBox(lose, "Shade", kShade);
    Node& loseCard = ui.Box(lose, "Card", UiKit::centre, {0, 0}, {900, 900}, kPanel, Sprite("Panel")).node();
    flow.failHeader.Reset(&ui.Label(loseCard, "FailHeader", UiKit::top, {0, -150}, {860, 140}, "OUT OF MOVE", 92, kRed));
    platform::Button& loseReplay =
        ui.Button(loseCard, "LoseReplay", UiKit::centre, {0, 10}, {680, 170}, kGreen, "REPLAY", 70);
    flow.loseReplay.Reset(&loseReplay);
    platform::Button& skip = ui.Button(loseCard, "Skip", UiKit::bottom, {0, 150}, {680, 150}, kOrange, "");
    ui.Label(skip.node(), "Caption", {{0, 0.5f}, {0, 0.5f}}, {50, 0}, {360, 100}, "SKIP LEVEL", 56, kWhite, true, Align::MiddleLeft);
    ui.Box(skip.node(), "Coin", UiKit::right, {-150, 0}, {64, 64}, kWhite, Sprite("Coin"));
    flow.skipLevelCostText.Reset(
        &ui.Label(skip.node(), "SkipCost", {{1, 0.5f}, {1, 0.5f}}, {-30, 0}, {110, 90}, "50", 56, kWhite, true, Align::MiddleRight));
    flow.skipLevel.Reset(&skip);

    // ---- Customization screen ----------------------------------------------------------
    Node& custom = ui.Fill(canvasNode, "CustomizationScreen").node();
    SetActive(custom, false);
    skinsManager.parent.Reset(&custom);
    ui.FillBox(custom, "Shade", kNight);
    ui.Label(custom, "Title", UiKit::top, {0, -190}, {1000, 120}, "SKINS", 100, kYellow);
    Node& grid = ui.Fill(custom, "SkinButtons").node();
    skinsManager.buttonParent.Reset(&grid);
    const std::size_t buttonCount = std::max<std::size_t>(kMinSkinButtons, skins.size());
    const std::size_t rows = (buttonCount + 1) / 2;
    const float cell = std::min(400.0f, 1240.0f / static_cast<float>(rows));
    for (std::size_t i = 0; i < buttonCount; ++i) {
        const bool real = i < skins.size();
        const std::string id = std::to_string(i);
        const float x = i % 2 == 0 ? -235.0f : 235.0f;
        const float y = -330.0f - cell * 0.5f - cell * static_cast<float>(i / 2);
        platform::Image& face = ui.Box(grid, "Skin " + id, UiKit::top, {x, y}, {440, cell - 30}, kPanel);
        auto& button = face.node().AddComponent<platform::Button>();
        auto& skin = face.node().AddComponent<CustomizationButton>();
        skin.ID = id;
        if (real) skin.CarSkin = skins[i].body;
        skin.unlockLevel = real ? (i == 0 ? 0 : static_cast<int>(i) * options.unlockEvery - 1) : -1;
        skin.button.Reset(&button);
        const glm::vec2 inner{440, cell - 30};
        platform::Image& standard = ui.Box(face.node(), "Frame", UiKit::centre, {0, 0}, inner, kSoft, Sprite("Frame"));
        skin.standerdFrame.Reset(&standard.node());
        ui.Box(face.node(), "Preview", UiKit::centre, {0, 30}, {200, std::max(60.0f, cell - 190)}, kWhite,
               Sprite(SkinPicture(i)));
        skin.nameText.Reset(&ui.Label(face.node(), "Name", UiKit::bottom, {0, 45}, {420, 60},
                                      real ? skins[i].name : "", 44, kWhite));
        Node& locked = ui.Box(face.node(), "Locked", UiKit::centre, {0, 0}, inner, Color(0.03f, 0.04f, 0.1f, 0.78f)).node();
        ui.Box(locked, "Lock", UiKit::centre, {0, 30}, {100, 100}, Color(0.3f, 0.34f, 0.46f, 1), Sprite("Disc"));
        // The caption the button writes at its start, so the closed screen reads right too.
        const std::string caption = skin.unlockLevel == -1 ? std::string("Comming soon")
                                                           : "Unlocks at Level " + std::to_string(skin.unlockLevel);
        skin.lockedText.Reset(&ui.Label(locked, "LockedText", UiKit::bottom, {0, 45}, {420, 60}, caption, 38, kSoft));
        skin.lockedImage.Reset(&locked);
        platform::Image& selected = ui.Box(face.node(), "Selected", UiKit::centre, {0, 0}, inner + glm::vec2(16, 16),
                                           kYellow, Sprite("Frame"));
        SetActive(selected.node(), false);
        skin.selectedFrame.Reset(&selected.node());
    }
    platform::Button& close = ui.Button(custom, "Close", UiKit::bottom, {0, 110}, {520, 140}, kBlue, "BACK", 60);
    close.onClick.persistentCalls.Add(skinsManager, "Close");

    // Features: skin i + 1 unlocks at its button's level and is what the win screen's bar runs towards.
    for (std::size_t i = 1; i < skins.size(); ++i) {
        flow.featureUnlockLevelIndexes.push_back(static_cast<std::int32_t>(i) * options.unlockEvery - 1);
        flow.faeatureNames.push_back(skins[i].name);
        flow.heightRanges.emplace_back(0, kBarHeight);
        flow.backs.push_back(Sprite("FeatureBack"));
        flow.frames.push_back(Sprite("Frame"));
        flow.contents.push_back(Sprite(SkinPicture(i)));
    }

    // ---- Off-screen indicator -------------------------------------------------------
    Node& indicatorNode = ui.Fill(canvasNode, "OffScreenIndicator").node();
    auto& indicator = indicatorNode.AddComponent<OffScreenIndicator>();
    platform::Image& arrow = ui.Box(indicatorNode, "Arrow", UiKit::centre, {0, 0}, {90, 90}, kOrange, Sprite("Arrow"));
    arrow.raycastTarget = false;
    platform::Image& marker = ui.Box(indicatorNode, "Marker", UiKit::centre, {0, 0}, {120, 120}, kOrange, Sprite("Frame"));
    marker.raycastTarget = false;
    indicator._uiArrow.Reset(arrow.node().GetComponent<RectTransform>());
    indicator._uiIndicator.Reset(marker.node().GetComponent<RectTransform>());
    traffic.offScreenIndicator.Reset(&indicator);

    // ---- Gold counter and the coins that fly to it ------------------------------------
    platform::Image& counterBack =
        ui.Box(canvasNode, "GoldCounter", UiKit::topRight, {-40, -30}, {300, 110}, Color(0, 0, 0, 0.45f));
    counterBack.node().GetComponent<RectTransform>()->setPivot({1, 1});
    counterBack.raycastTarget = false;
    auto& goldCounter = counterBack.node().AddComponent<UICurrency>();
    goldCounter.currencyData = gold;
    platform::Image& goldIcon =
        ui.Box(counterBack.node(), "Icon", UiKit::left, {60, 0}, {86, 86}, kWhite, Sprite("Coin"));
    goldIcon.raycastTarget = false;
    goldCounter.currencyIcon.Reset(&goldIcon);
    goldCounter.text.Reset(&ui.Label(counterBack.node(), "Amount", {{1, 0.5f}, {1, 0.5f}}, {-24, 0}, {180, 90}, "0", 60, kWhite,
                                     true, Align::MiddleRight));

    Node& flight = ui.Fill(canvasNode, "CoinFlight").node();
    auto& coins = canvasNode.AddComponent<UICurrencyAnimationController>();
    coins.currencyParent.Reset(&flight);
    platform::Image& coinTemplate = ui.Box(flight, "Coin", UiKit::centre, {0, 0}, {90, 90}, kWhite, Sprite("Coin"));
    coinTemplate.raycastTarget = false;
    SetActive(coinTemplate.node(), false);
    coins.currencyImage.Reset(&coinTemplate);

    // ---- Tutorial canvas: hand widgets and the dimming overlay go here, above all else.
    Node& tutorial = root->AddChild("TutorialCanvas");
    tutorial.layer = 5;
    tutorial.AddComponent<platform::Canvas>().sortingOrder = 10;
    RectTransform::Of(tutorial);
    platform::Image& overlay = ui.FillBox(tutorial, "Overlay", Color(0, 0, 0, 0));
    SetActive(overlay.node(), false);
    return root;
}

bool SceneBuilder::Run(std::string& error) {
    assets = std::make_unique<platform::AssetDatabase>(options.content, registry);
    if (!WriteOwnAssets(error)) return false;
    std::unique_ptr<Node> root = BuildScene(error);
    if (!root) return false;
    const std::string text = platform::ContentWriter::WriteTree(*root, nullptr, registry, error, options.out);
    if (text.empty()) {
        error = options.out + ": " + error;
        return false;
    }
    if (!WriteText(options.out, text, error)) return false;
    // Read back as the game will: a fresh database, every reference resolved again.
    platform::AssetDatabase check(options.content, registry);
    std::string why;
    if (!std::dynamic_pointer_cast<platform::Template>(check.LoadForReference(options.out, why))) {
        error = why.empty() ? options.out + ": does not read back as a node tree" : why;
        return false;
    }
    return true;
}
