/*
 * Builds the game scene as a node tree and writes it into the content folder, along with the
 * sprites, gold currency, level button template and tutorial content it refers to. Run loads the
 * car bodies, writes its own assets and loads them back, then assembles the tree, saves it and
 * checks that it reads back. Loaded assets stay in `held`, where Sprite looks pictures up by name,
 * so a picture must be written and loaded before a builder asks for it. A skin's index in `skins`
 * ties together its body, swatch picture and unlock level. The first failure ends the run, with
 * its reason in `error`.
 */
#include "SceneBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Palette.h"
#include "ScreenBuilder.h"
#include "TutorialContent.h"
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
#include "game/flow/LevelMusic.h"
#include "game/flow/OrbitalCamera.h"
#include "game/flow/UIManager.h"
#include "game/levels/LevelContent.h"
#include "game/levels/LevelGenerator.h"
#include "game/levels/LevelListManager.h"
#include "game/services/SDKManager.h"
#include "game/tutorial/ExampleService.h"
#include "game/vehicles/CarBodyMesh.h"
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
#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraShake.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"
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

// A mask with bit 8 alone set, 256, which BuildTraffic hands to the traffic controller.
constexpr int kVehicleMask = 1 << 8;

/// "sports_car" -> "Sports Car": file stems read as skin names.
std::string DisplayName(const std::string& stem) {
    // `start` is true at the beginning and after a separator, and makes the next character upper
    // case. The other word break is a capital right after a lower-case letter: "sportsCar" gives
    // "Sports Car", while "SUV" stays "SUV" because no lower-case letter comes before its
    // capitals.
    std::string out;
    bool start = true;
    for (char c : stem) {
        if (c == '_' || c == '-' || c == ' ') {
            out += ' ';
            start = true;
            continue;
        }
        // The casts to unsigned char matter: the character functions are undefined for negative
        // values, which a plain char can hold for bytes outside ASCII.
        if (!start && std::isupper(static_cast<unsigned char>(c)) && !out.empty() && out.back() != ' ' &&
            std::islower(static_cast<unsigned char>(out.back())))
            out += ' ';
        out += start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        start = false;
    }
    return out;
}

/// The nearest of a few colour words a player would use for a car's paint.
const char* ColourName(const Color& paint) {
    struct Named {
        const char* name;
        Color color;
    };
    static const Named names[] = {{"Red", {0.86f, 0.22f, 0.2f}},    {"Orange", {0.95f, 0.55f, 0.15f}},
                                  {"Yellow", {0.98f, 0.8f, 0.12f}}, {"Green", {0.25f, 0.7f, 0.3f}},
                                  {"Teal", {0.12f, 0.6f, 0.7f}},    {"Blue", {0.2f, 0.42f, 0.86f}},
                                  {"Purple", {0.56f, 0.3f, 0.82f}}, {"Pink", {0.95f, 0.5f, 0.7f}},
                                  {"White", {0.94f, 0.94f, 0.92f}}, {"Silver", {0.72f, 0.74f, 0.78f}},
                                  {"Grey", {0.45f, 0.46f, 0.5f}},   {"Black", {0.1f, 0.1f, 0.12f}}};
    // Starting from the first entry means there is a name to return even if no distance compares
    // as smaller, as with a paint that holds NaN.
    const Named* best = &names[0];
    float bestDistance = 1e9f;
    for (const Named& n : names) {
        const float dr = paint.r - n.color.r, dg = paint.g - n.color.g, db = paint.b - n.color.b;
        // Squared distance in RGB, alpha left out; the root is not needed to compare. Paint (0.9,
        // 0.5, 0.2) is 0.0075 from Orange and 0.08 from Red, so it reads as Orange. On a tie the
        // earlier entry in the table stays.
        const float distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &n;
        }
    }
    return best->name;
}

const char* StyleName(CarBodyGeometry::Style style) {
    // There is no default label, so a compiler that checks switches over enums can point out a
    // style added later without a name here. A value outside the cases falls through to "Car".
    switch (style) {
        case CarBodyGeometry::Style::HATCHBACK: return "Hatchback";
        case CarBodyGeometry::Style::SEDAN: return "Sedan";
        case CarBodyGeometry::Style::PICKUP: return "Pickup";
        case CarBodyGeometry::Style::VAN: return "Van";
        case CarBodyGeometry::Style::SPORTS: return "Sports Car";
        case CarBodyGeometry::Style::TRUCK: return "Truck";
    }
    return "Car";
}

// The match is exact and case sensitive. `out` is written on success alone, so after a false
// return it still holds what the caller put there.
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

// The result has one entry per skin, in skin order, starts at 0 and rises strictly. With `every`
// above 0, skin i is due at level index i * every - 1, so 5 gives 0, 4, 9, 14. Otherwise the skins
// are spread over the catalogue: 4 skins and 10 levels give 0, 3, 6, 9.
std::vector<int> SceneBuilder::SkinUnlockLevels(std::size_t skinCount, int levelCount, int every) {
    std::vector<int> levels;
    if (skinCount == 0) return levels;
    levels.push_back(0);  // the free skin
    // With a single skin this is 0 and the loop does not run, so the division by `features` below
    // is never reached.
    const auto features = static_cast<int>(skinCount) - 1;
    for (int i = 1; i <= features; ++i) {
        // Evenly from the start to the last level's index, each at least one level
        // after the one before (a short catalogue pushes the last ones past its end).
        const int spread = every > 0 ? i * every - 1
                                     : static_cast<int>(std::lround(static_cast<double>(i) *
                                                                    static_cast<double>(std::max(1, levelCount - 1)) /
                                                                    static_cast<double>(features)));
        // The floor of one level after the previous entry keeps two skins from sharing a level.
        // For 5 skins and 3 levels the spread is 1, 1, 2, 2 (halves round up), and the floor turns
        // that into 1, 2, 3, 4.
        levels.push_back(std::max(spread, levels.back() + 1));
    }
    return levels;
}

// Construction touches no files; the database is opened in Run, and the methods that load through
// it depend on that.
SceneBuilder::SceneBuilder(Options o) : options(std::move(o)), registry(platform::TypeRegistry::Global()) {}

// Defined here, where TutorialContent and AssetDatabase are complete types, as destroying an
// object through a unique_ptr requires.
SceneBuilder::~SceneBuilder() = default;

// Returns a plain pointer that `held` keeps alive, so it must not outlive the builder. The result
// is null when the picture has not been loaded yet, or when the asset at that path is not a
// sprite.
platform::Sprite* SceneBuilder::Sprite(const std::string& name) const {
    const std::string path = UiPictures::SpritePath(name);
    for (const auto& asset : held)
        if (asset->path == path) return dynamic_cast<platform::Sprite*>(asset.get());
    return nullptr;
}

// `path` is relative to the content folder. The result of making the parent folder is not looked
// at: if the folder is still missing, the write itself fails and returns false.
bool SceneBuilder::WriteText(const std::string& path, const std::string& text, std::string& error) const {
    const std::filesystem::path file = std::filesystem::path(options.content) / path;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    return platform::AtomicFile::Write(file, text, error);
}

// Each asset goes through here to be type checked and then kept in `held`. The builders set many
// references from plain pointers, so the objects must stay alive until the tree has been written.
// `error` gets the database's reason if it gave one, and otherwise says that the file is of the
// wrong kind.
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

// Needs `skins` filled by LoadInputs. The steps build on each other: the tutorial content, the
// currency's coin image and the level button look up sprites that the picture loop has just
// loaded. LoadSceneInputs later reads Gold.json and LevelButton.json back from disk, so this must
// finish before BuildScene starts.
bool SceneBuilder::WriteOwnAssets(std::string& error) {
    const Color white = kWhite;
    // White shapes can be shared by parts of different colours: the level button uses "Rounded"
    // for both its grey road and its pale lock body. The three level pills carry their own colour
    // instead, since the button's image is given a sprite but no colour.
    std::vector<UiPictures::Picture> pictures = {
        UiPictures::Rounded("Rounded", 96, 30, white),
        UiPictures::Pill("Pill", 256, 64, white),
        UiPictures::Rounded("Panel", 256, 22, white),
        UiPictures::Frame("Frame", 96, 26, 9, white),
        UiPictures::Disc("Disc", 64, white),
        UiPictures::Coin("Coin", 64),
        UiPictures::Arrow("Arrow", 64, white),
        UiPictures::Star("Star", 96, white),
        UiPictures::Pill("LevelLocked", 256, 64, Color(0.36f, 0.40f, 0.52f, 1)),
        UiPictures::Pill("LevelPlayed", 256, 64, kGreen),
        UiPictures::Pill("LevelCurrent", 256, 64, kYellow),
        UiPictures::Rounded("FeatureBack", 96, 22, Color(0.09f, 0.12f, 0.24f, 1)),
        UiPictures::Hand("Hand"),
    };
    // Swatches are named by index, Skin0, Skin1 and so on, so this loop and whoever shows the
    // swatches must see `skins` in the same order.
    for (std::size_t i = 0; i < skins.size(); ++i)
        pictures.push_back(UiPictures::Rounded(SkinPicture(i), 96, 22, skins[i].paint));
    pictures.push_back(UiPictures::Rounded(kSoonPicture, 96, 22, Color(0.42f, 0.45f, 0.52f, 1)));
    if (!UiPictures::Write(options.content, pictures, registry, error)) return false;
    for (const auto& p : pictures) {
        pictureNames.push_back(p.name);
        // The pictures are loaded back from the files just written, so that the references made
        // later point at real assets with a path.
        if (!Load<platform::Sprite>(UiPictures::SpritePath(p.name), error)) return false;
    }

    // Kept as a member because the demo scene and the screens use it again after this method
    // returns. The lookup captures `this` and searches `held` at the time of each call, so it also
    // finds sprites loaded later.
    tutorials = std::make_unique<TutorialContent>(registry, [this](const std::string& name) { return Sprite(name); });
    const auto load = [this](const std::string& path, std::string& why) { return Load<platform::Asset>(path, why); };
    const auto write = [this](const std::string& path, const std::string& text, std::string& why) {
        return WriteText(path, text, why);
    };
    if (!tutorials->Write(write, load, error)) return false;

    CurrencyData goldAsset;
    goldAsset.currencyShopKey = "gold";
    goldAsset.currencyKey = "Gold";
    goldAsset.initialCurrencyAmount = 0;
    // Sprite returns a plain pointer, but the currency's image is a shared one, so the asset is
    // looked up again here to share its ownership.
    for (const auto& asset : held)
        if (asset->path == UiPictures::SpritePath("Coin")) goldAsset.currencyImage = std::dynamic_pointer_cast<platform::Sprite>(asset);
    // This local object exists to be written out. The scene refers to the copy that
    // LoadSceneInputs loads from the file, which has a path a reference can name.
    std::string text = platform::ContentWriter::Write(goldAsset, registry, error);
    if (text.empty() || !WriteText("currency/Gold.json", text, error)) return false;

    // The tree is a local one and is gone once this method returns; the template loaded back from
    // the file is what the flow gets.
    std::unique_ptr<Node> button = BuildLevelButton();
    text = platform::ContentWriter::WriteTree(*button, nullptr, registry, error, "templates/LevelButton.json");
    return !text.empty() && WriteText("templates/LevelButton.json", text, error);
}

// Builds the button in its locked look, with the road strip and the star row present but inactive.
// The LevelButton component gets references to the parts that change, so each of those parts has
// to be assigned to its field here. Sprites are looked up by name, which is why the pictures have
// to be loaded first.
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
    // The dashes sit at y 40, 0 and -40. Each is 24 high, which leaves gaps of 16 between them and
    // keeps the outer ones inside the 140-high strip.
    for (int i = 0; i < 3; ++i) ui.Box(road.node(), "Dash", UiKit::centre, {0, 40.0f - 40.0f * i}, {10, 24}, kWhite, nullptr);
    SetActive(road.node(), false);
    level.roadOutline.Reset(&road.node());

    // "LEVEL" ends where the number begins, with a gap: two-digit numbers grow to the right.
    ui.Label(*root, "Caption", UiKit::centre, {-110, 0}, {200, 60}, "LEVEL", 40, Color(1, 1, 1, 0.85f), true,
             Align::MiddleRight);
    // The caption's box ends at -110 + 100 = -10 and this one starts at 142 - 130 = 12. As the
    // caption is aligned right and the number left, the gap stays 22 however many digits there
    // are.
    level.LevelText.Reset(
        &ui.Label(*root, "Number", UiKit::centre, {142, 0}, {260, 140}, "1", 84, kWhite, true, Align::MiddleLeft));

    platform::Image& lock = ui.Box(*root, "Lock", {{1, 0.5f}, {1, 0.5f}}, {-80, 0}, {96, 96},
                                   Color(0.1f, 0.12f, 0.2f, 0.9f), Sprite("Disc"));
    ui.Box(lock.node(), "Shackle", UiKit::centre, {0, 12}, {38, 44}, kSoft, Sprite("Frame"));
    ui.Box(lock.node(), "Body", UiKit::centre, {0, -12}, {50, 36}, kSoft, Sprite("Rounded"));
    level.lockedsign.Reset(&lock.node());

    // The level's best result, on the right where a played level has no lock.
    // Its right edge where the lock's is, clear of a three-digit number.
    // On a dark pill, so a lit star reads on every button colour (the current level's is gold too).
    platform::Image& pill = ui.Box(*root, "Stars", {{1, 0.5f}, {1, 0.5f}}, {-26, 0}, {168, 60},
                                   Color(0.08f, 0.1f, 0.18f, 0.65f), Sprite("Rounded"));
    // The pill and its stars take no part in the hit test, so a press on them goes to the button
    // beneath.
    pill.raycastTarget = false;
    Node& starsRow = pill.node();
    for (int i = 0; i < 3; ++i) {
        // Star centres lie at -50, 0 and 50. At 46 wide they span -73 to 73, inside the pill's -84
        // to 84. They join `stars` from left to right and start in the component's own unlit
        // colour.
        platform::Image& star =
            ui.Box(starsRow, "Star", UiKit::centre, {-50.0f + 50.0f * i, 0}, {46, 46}, level.starUnlit, Sprite("Star"));
        star.raycastTarget = false;
        level.stars.emplace_back(&star);
    }
    SetActive(starsRow, false);
    level.starsRow.Reset(&starsRow);
    return root;
}

// Fills `skins` with the road bodies first and the showroom's after them. That order must hold,
// because BuildSkinsManager takes the first `roadBodyCount` entries as the bodies used in traffic.
bool SceneBuilder::LoadInputs(std::string& error) {
    namespace fs = std::filesystem;
    const fs::path content(options.content);
    std::error_code ec;
    if (!fs::is_directory(content / options.bodies, ec)) {
        error = options.bodies + ": no such folder (the car body templates are needed)";
        return false;
    }
    std::string truckPath;
    // LoadSkinFolder compares normalised paths, so the truck is recognised even if the option
    // spells its path differently. A path that cannot be normalised is used as given.
    if (!platform::AssetDatabase::NormalisePath(options.truck, truckPath)) truckPath = options.truck;
    if (!LoadSkinFolder(options.bodies, truckPath, error)) return false;
    // Taken between the two folder loads, this count marks where the road bodies end.
    roadBodyCount = skins.size();
    if (roadBodyCount == 0) {
        error = options.bodies + ": holds no car body other than the truck";
        return false;
    }
    // The showroom's skins are optional: without the folder the road bodies are all.
    if (!options.skins.empty() && fs::is_directory(content / options.skins, ec))
        return LoadSkinFolder(options.skins, truckPath, error);
    return true;
}

// Appends one skin per JSON file in the folder, leaving out the truck, which BuildSkinsManager
// sets apart from the list. A folder with no such file adds nothing and still returns true; for
// the bodies folder LoadInputs turns that into an error through the zero count.
bool SceneBuilder::LoadSkinFolder(const std::string& folder, const std::string& truckPath, std::string& error) {
    namespace fs = std::filesystem;
    std::vector<std::string> stems;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(options.content) / folder, ec)) {
        if (entry.path().extension() != ".json") continue;
        const std::string path = folder + "/" + entry.path().filename().string();
        std::string normal;
        platform::AssetDatabase::NormalisePath(path, normal);
        if (normal == truckPath) continue;
        stems.push_back(entry.path().stem().string());
    }
    // Directory order is unspecified. Sorting gives each skin the same index on every machine, and
    // with it the same swatch name and unlock level.
    std::sort(stems.begin(), stems.end());
    for (const std::string& stem : stems) {
        auto templ = Load<platform::Template>(folder + "/" + stem + ".json", error);
        if (!templ) return false;
        // The skin is referred to as a CarSkin, so the component has to be on the template's root.
        if (!templ->root() || !templ->root()->GetComponent<CarSkin>()) {
            error = folder + "/" + stem + ".json: its root carries no CarSkin";
            return false;
        }
        // Named by what the player sees: the paint's colour and the kind of car; a
        // body without a painted shell keeps its file's name and a neutral swatch.
        const CarBodyMesh* shell = nullptr;
        for (const CarBodyMesh* piece : templ->root()->GetComponentsInChildren<CarBodyMesh>(true))
            if (!shell && piece->part == CarBodyMesh::Part::BODY) shell = piece;
        // A sedan painted (0.86, 0.22, 0.2) becomes "Red Sedan". Two bodies of like colour and
        // style get the same name, so a skin is told apart by its index and not by its name.
        if (shell)
            skins.push_back({std::string(ColourName(shell->paint)) + " " + StyleName(shell->style),
                             platform::TemplateRef<CarSkin>(templ), shell->paint});
        else
            skins.push_back({DisplayName(stem), platform::TemplateRef<CarSkin>(templ), Color(0.6f, 0.63f, 0.7f, 1)});
    }
    return true;
}

// Loads and checks what the Build methods then use without checking again. It runs after
// WriteOwnAssets, since two of its files, the gold currency and the level button, are written
// there.
bool SceneBuilder::LoadSceneInputs(std::string& error) {
    // Inputs made elsewhere: the catalogue, its levels and scenery, the car, the bodies.
    std::ifstream catalogueFile(std::filesystem::path(options.content) / options.catalogue, std::ios::binary);
    if (!catalogueFile) {
        error = options.catalogue + ": cannot read the file (the level catalogue is needed)";
        return false;
    }
    // The last argument turns exceptions off: broken JSON gives a discarded value, which the next
    // line reports together with valid JSON that is not an object.
    catalogue = nlohmann::json::parse(catalogueFile, nullptr, false);
    if (catalogue.is_discarded() || !catalogue.is_object()) {
        error = options.catalogue + ": not a JSON object";
        return false;
    }
    if (CatalogueList("levels").empty()) {
        error = options.catalogue + "#/levels: needs at least one level";
        return false;
    }
    truck = Load<platform::Template>(options.truck, error);
    if (!truck) return false;
    if (!truck->root() || !truck->root()->GetComponent<CarSkin>()) {
        error = options.truck + ": its root carries no CarSkin";
        return false;
    }
    car = Load<platform::Template>(options.car, error);
    if (!car) return false;
    if (!car->root() || !car->root()->GetComponent<CarWithAI>()) {
        error = options.car + ": its root carries no CarWithAI";
        return false;
    }
    // The chain stops at the first sound that fails to load, and Load has then already put the
    // reason in `error`.
    if (!(startSound = Load<platform::AudioClip>("sounds/Start.wav", error)) ||
        !(winSound = Load<platform::AudioClip>("sounds/Win.wav", error)) ||
        !(coinSound = Load<platform::AudioClip>("sounds/Coin.wav", error)) ||
        !(loseSound = Load<platform::AudioClip>("sounds/Lose.wav", error)) ||
        !(clickSound = Load<platform::AudioClip>("sounds/Click.wav", error)) ||
        !(menuMusic = Load<platform::AudioClip>("sounds/MusicMenu.wav", error)))
        return false;
    // An environment's loop is sounds/Music<music>.wav, its "music" key defaulting to its
    // name (networks that share a look share a loop); one without it plays the menu's.
    for (const nlohmann::json& environment : CatalogueList("environments")) {
        const std::string name = environment.value("music", environment.value("name", ""));
        const std::string path = "sounds/Music" + name + ".wav";
        const bool exists = !name.empty() && std::filesystem::exists(std::filesystem::path(options.content) / path);
        // An environment without its own loop still gets an entry, a null one, so that index i
        // here is the same environment as index i in the scenery list. A file that exists but does
        // not load is an error, not a reason to fall back on the menu's music.
        environmentMusic.push_back(exists ? Load<platform::AudioClip>(path, error) : nullptr);
        if (exists && !environmentMusic.back()) return false;
    }
    gold = Load<CurrencyData>("currency/Gold.json", error);
    levelButton = Load<platform::Template>("templates/LevelButton.json", error);
    if (!gold || !levelButton) return false;

    // The camera set-up the levels were generated with: the same pose, field of view and
    // screen test in play, or the game would judge "on screen" unlike the generator.
    if (!catalogue.contains("cameraTemplate") || !catalogue["cameraTemplate"].is_string()) {
        error = options.catalogue + "#/cameraTemplate: needs the camera set-up the levels were made with";
        return false;
    }
    const std::string cameraFile = catalogue["cameraTemplate"].get<std::string>();
    cameraSetup = Load<platform::Template>(cameraFile, error);
    if (!cameraSetup) return false;
    // BuildCamera and BuildScreenTest dereference the root, its Camera and the LevelGenerator
    // straight away, so this check is what they rely on.
    const Node* setupRoot = cameraSetup->root();
    if (!setupRoot || !setupRoot->GetComponent<platform::Camera>() ||
        !setupRoot->GetComponentInChildren<LevelGenerator>(true)) {
        error = cameraFile + ": needs a Camera on its root and a LevelGenerator under it";
        return false;
    }
    return true;
}

// Returns a copy. A missing key, or one that is not an array, gives an empty array, so callers can
// loop over an optional list without a test of their own.
nlohmann::json SceneBuilder::CatalogueList(const char* key) const {
    const auto it = catalogue.find(key);
    return it != catalogue.end() && it->is_array() ? *it : nlohmann::json::array();
}

// The order follows the references: the screen test needs the camera, the flow needs the catalogue
// and the skins manager, and the music needs the flow. The screens come last because they are
// handed nearly all of it. Null is returned when the inputs or the catalogue fail, and a partly
// built tree is then dropped with `root`.
std::unique_ptr<Node> SceneBuilder::BuildScene(std::string& error) {
    if (!LoadSceneInputs(error)) return nullptr;
    auto root = std::make_unique<Node>("Game");
    platform::Camera& camera = BuildCamera(*root);
    BuildScreenTest(*root, camera);
    LevelListManager* catalogueManager = BuildCatalogue(*root, error);
    if (!catalogueManager) return nullptr;
    Node& managers = root->AddChild("Managers");
    CustomizationManager& skinsManager = BuildSkinsManager(managers);
    TrafficController& traffic = BuildTraffic(managers);
    Node& canvas = root->AddChild("Canvas");
    UIManager& flow = BuildFlow(canvas, *catalogueManager, skinsManager);
    BuildMusic(*root, flow);
    // One unlock level per skin, in the order of `skins`; ScreenBuilder receives the two side by
    // side.
    const std::vector<int> unlocks =
        SkinUnlockLevels(skins.size(), static_cast<int>(CatalogueList("levels").size()), options.unlockEvery);
    ScreenBuilder screens([this](const std::string& name) { return Sprite(name); }, skins, unlocks,
                          {*root, canvas, flow, skinsManager, traffic, gold, *tutorials});
    screens.Build();
    return root;
}

platform::Camera& SceneBuilder::BuildCamera(Node& root) const {
    // The camera frames each level from the level's own set-up; this pose is the menu's.
    const Node& setupRoot = *cameraSetup->root();
    const auto& setupCamera = *setupRoot.GetComponent<platform::Camera>();
    Node& cameraNode = root.AddChild("Main Camera");
    cameraNode.setLocalPosition(setupRoot.localPosition());
    cameraNode.setLocalRotation(setupRoot.localRotation());
    auto& camera = cameraNode.AddComponent<platform::Camera>();
    camera.isMain = true;
    camera.fieldOfView = setupCamera.fieldOfView;
    // The far plane may be raised but not lowered: a set-up with 300 gets 1000, one with 1500
    // keeps it.
    camera.farClipPlane = std::max(1000.0f, setupCamera.farClipPlane);
    camera.backgroundColor = Color(0.55f, 0.76f, 0.92f, 1);
    cameraNode.AddComponent<OrbitalCamera>();
    // Crashes shake the picture only (CrashEffects).
    cameraNode.AddComponent<platform::CameraShake>();

    Node& sun = root.AddChild("Directional Light");
    sun.setLocalEulerAngles({50, 330, 0});
    auto& light = sun.AddComponent<platform::Light>();
    light.type = platform::Light::Type::Directional;
    light.color = Color(1, 0.96f, 0.88f, 1);
    light.intensity = 1.1f;

    // Haze over the far streets, in the sky's colour near the horizon; the sky the paint reflects.
    auto& look = root.AddChild("Render Settings").AddComponent<platform::RenderSettings>();
    // The fog's end distance of 320 lies well inside the far plane of at least 1000, so distant
    // streets are in full haze before they would be cut off.
    look.fog = true;
    look.fogColor = Color(0.74f, 0.84f, 0.93f, 1);
    look.fogStartDistance = 90;
    look.fogEndDistance = 320;
    // A content folder without the material textures (a test's) keeps the renderer's grey sky.
    if (std::filesystem::exists(std::filesystem::path(assets->root()) / "textures/Sky.json"))
        look.skybox.Reset(assets->Load<platform::Texture>("textures/Sky.json").get());
    return camera;
}

void SceneBuilder::BuildScreenTest(Node& root, platform::Camera& camera) const {
    // The screen test: a crash counts when a car is in the play area between the top
    // bar and the bottom buttons; the preferred band keeps generated levels inside it.
    const auto& setupGenerator = *cameraSetup->root()->GetComponentInChildren<LevelGenerator>(true);
    // Just the numbers of the screen test are copied; the generator's other fields keep their
    // defaults. The camera reference has to be the one in this tree, because the set-up's own
    // camera is not part of the scene.
    Node& generatorNode = root.AddChild("LevelGenerator");
    auto& generator = generatorNode.AddComponent<LevelGenerator>();
    generator.screenSize = setupGenerator.screenSize;
    generator.widthRatio = setupGenerator.widthRatio;
    generator.heightRatio = setupGenerator.heightRatio;
    generator.playHeightRatio = setupGenerator.playHeightRatio;
    generator._camera.Reset(&camera);
}

// Levels stay references to their templates, while scenery and decoration are copied into the
// tree. `LevelList` keeps the catalogue's order. On failure null is returned and `error` names the
// entry, in the form "#/levels/3/file".
LevelListManager* SceneBuilder::BuildCatalogue(Node& root, std::string& error) {
    // The catalogue, with the scenery and decoration it switches per level.
    Node& levelsNode = root.AddChild("Levels");
    auto& catalogueManager = levelsNode.AddComponent<LevelListManager>();
    const nlohmann::json levels = CatalogueList("levels");
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto& entry = levels[i];
        const std::string at = options.catalogue + "#/levels/" + std::to_string(i);
        if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string()) {
            error = at + "/file: needs the level's file";
            return nullptr;
        }
        LevelContentContainer container;
        // A level without a difficulty counts as EASY, but one with an unknown word is refused, so
        // a spelling mistake does not pass unnoticed.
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
    // Shared by the three lists. With `field` set, each entry is an object and the path is read
    // from that key; with null, the entry is the path itself. `out` receives the copies in list
    // order.
    auto copyTrees = [&](const nlohmann::json& files, const char* key, const char* field, Node& parent,
                         bool active, std::vector<platform::Ref<Node>>& out) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::string at = options.catalogue + "#/" + key + "/" + std::to_string(i);
            // A missing field yields a JSON null, which fails the string test below and is
            // reported like a value of the wrong type.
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
            // Each entry gets a tree of its own, even if two name the same file, and the loaded
            // template is left unchanged.
            Node& copy = parent.AddChild(platform::CopyTree(*templ->root(), registry));
            SetActive(copy, active);
            out.push_back(&copy);
        }
        return true;
    };
    // The first environment shows behind the menu; each level picks its own.
    if (!copyTrees(CatalogueList("environments"), "environments", "scenery", levelsNode.AddChild("Environments"),
                   false, catalogueManager.envList) ||
        !copyTrees(CatalogueList("decorationIn"), "decorationIn", nullptr, levelsNode.AddChild("DecorationIn"), false,
                   catalogueManager.detailListIn) ||
        !copyTrees(CatalogueList("decorationOut"), "decorationOut", nullptr, levelsNode.AddChild("DecorationOut"),
                   true, catalogueManager.detailListOut))
        return nullptr;
    // The environments were all added inactive, so this leaves exactly one showing. A catalogue
    // without environments is allowed and skips the step.
    if (!catalogueManager.envList.empty()) SetActive(*catalogueManager.envList.front(), true);
    return &catalogueManager;
}

CustomizationManager& SceneBuilder::BuildSkinsManager(Node& managers) const {
    auto& skinsManager = managers.AddComponent<CustomizationManager>();
    // Only the road bodies: a car's body is one draw over this list, so the showroom's
    // skins added to it would change the bodies (and rays) every level plays with.
    for (std::size_t i = 0; i < roadBodyCount; ++i) skinsManager.carSkins.push_back(skins[i].body);
    // The truck has its own field and was kept out of `skins`, so it cannot be drawn as an
    // ordinary car's body.
    skinsManager.TruckSkin = platform::TemplateRef<CarSkin>(truck);
    auto& exitColors = managers.AddComponent<ExitColorManager>();
    // Five of the six colours come from the interface palette, so a change in Palette.h changes
    // the exits as well.
    exitColors.colorList = {kRed, kBlue, kGreen, kYellow, kPurple, Color(0.15f, 0.8f, 0.8f, 1)};
    return skinsManager;
}

TrafficController& SceneBuilder::BuildTraffic(Node& managers) const {
    auto& traffic = managers.AddComponent<TrafficController>();
    traffic.vehicleMask = kVehicleMask;
    managers.AddComponent<SDKManager>();
    return traffic;
}

// Puts the flow on the canvas node and fills in its sounds, prices and managers. The flow is
// passed on to ScreenBuilder afterwards, together with the canvas, to build the screens on.
UIManager& SceneBuilder::BuildFlow(Node& canvasNode, LevelListManager& catalogueManager,
                                   CustomizationManager& skinsManager) const {
    // The interface: one portrait canvas; the game flow lives on it.
    canvasNode.layer = 5;
    canvasNode.AddComponent<platform::Canvas>();
    RectTransform::Of(canvasNode);
    auto& flow = canvasNode.AddComponent<UIManager>();
    auto& audio = canvasNode.AddComponent<platform::AudioSource>();
    // The source has no clip of its own here; the sounds are separate fields of the flow.
    audio.playOnAwake = false;
    flow.audioSource.Reset(&audio);
    flow.startSound.Reset(startSound.get());
    flow.winSound.Reset(winSound.get());
    flow.coinSound.Reset(coinSound.get());
    flow.loseSound.Reset(loseSound.get());
    flow.clickSound.Reset(clickSound.get());
    // Prices in gold. The currency starts at 0, so a new player can afford neither an undo nor a
    // skip until some has been earned.
    flow.undoCost = 20;
    flow.skipLevelCost = 50;
    flow.levelListManager.Reset(&catalogueManager);
    // The same currency object also goes to ScreenBuilder, so the flow and the screens refer to
    // one asset.
    flow.goldCurrency = gold;
    flow.customizationManager.Reset(&skinsManager);
    flow.CarPrefab = platform::TemplateRef<CarWithAI>(car);
    flow.levelButton = platform::TemplateRef<LevelButton>(levelButton);
    return flow;
}

void SceneBuilder::BuildMusic(Node& root, UIManager& flow) const {
    Node& node = root.AddChild("Music");
    auto& source = node.AddComponent<platform::AudioSource>();
    source.playOnAwake = false;
    source.loop = true;
    // Background: well under the effects, which play at full volume.
    source.volume = 0.35f;
    auto& music = node.AddComponent<LevelMusic>();
    music.audioSource.Reset(&source);
    music.flow.Reset(&flow);
    music.menuMusic.Reset(menuMusic.get());
    // Null loops are added as empty references rather than skipped, which keeps the list in step
    // with the environments.
    for (const auto& loop : environmentMusic) music.environmentMusic.emplace_back(loop.get());
}

// Returns false at the first failure, and files written before that point stay on disk. The
// database is created first because the loads go through it, and it lives on as a member since the
// tree's references lead to assets loaded from it.
bool SceneBuilder::Run(std::string& error) {
    assets = std::make_unique<platform::AssetDatabase>(options.content, registry);
    // The bodies first: their paints colour the skin swatches.
    if (!LoadInputs(error) || !WriteOwnAssets(error)) return false;
    std::unique_ptr<Node> root = BuildScene(error);
    if (!root) return false;
    const std::string text = platform::ContentWriter::WriteTree(*root, nullptr, registry, error, options.out);
    if (text.empty()) {
        // The writer's own message is kept, with the scene's path put in front of it.
        error = options.out + ": " + error;
        return false;
    }
    if (!WriteText(options.out, text, error)) return false;
    if (!WriteTutorialDemo(error)) return false;
    // Read back as the game will: a fresh database, every reference resolved again.
    for (const std::string& scenePath : {options.out, std::string(kTutorialDemo)}) {
        platform::AssetDatabase check(options.content, registry);
        std::string why;
        // A file can load and still be some other kind of asset. `why` is empty in that case, so
        // the message is made here.
        if (!std::dynamic_pointer_cast<platform::Template>(check.LoadForReference(scenePath, why))) {
            error = why.empty() ? scenePath + ": does not read back as a node tree" : why;
            return false;
        }
    }
    return true;
}

// Writes a second, independent scene with its own camera and canvas, where each button calls one
// operation of the demo component. It uses the tutorial content and the sprites made by
// WriteOwnAssets, so it cannot run before that.
bool SceneBuilder::WriteTutorialDemo(std::string& error) const {
    auto root = std::make_unique<Node>("TutorialDemo");
    Node& cameraNode = root->AddChild("Camera");
    cameraNode.setPosition({0, 12, -12});
    cameraNode.setEulerAngles({45, 0, 0});
    auto& camera = cameraNode.AddComponent<platform::Camera>();
    camera.isMain = true;
    camera.backgroundColor = Color(0.34f, 0.37f, 0.44f, 1);
    // The demo component sits at the world origin: the world-position hand points there.
    auto& demo = root->AddChild("ExampleService").AddComponent<Tarnwell::ExampleService>();

    Node& canvas = root->AddChild("Canvas");
    canvas.layer = 5;
    canvas.AddComponent<platform::Canvas>();
    RectTransform::Of(canvas);
    UiKit ui;
    ui.rounded = Sprite("Rounded");
    // These strings serve as node name, caption and call name at once, so each must be spelled as
    // ExampleService declares it. Their order decides where the buttons go: even positions on the
    // left in blue, odd ones on the right in purple.
    const char* const operations[] = {"ShowSlideTutorial",      "HideSlideTutorial",
                                      "ShowTapTutorial",        "HideTapTutorial",
                                      "ShowTapAndHoldHandTutorial", "HideTapAndHoldHandTutorial",
                                      "ShowTapAndHoldHandTutorialWhileWorldPos", "ShowEightSlideTutorial",
                                      "HideEightSlideTutorial", "HeaderTutorial"};
    int row = 0;
    for (const char* operation : operations) {
        // Two columns along the bottom of the screen, show and hide side by side.
        const float x = row % 2 == 0 ? -262.0f : 262.0f;
        // With ten names there are five rows: the first is at 110 + 120 * 4 = 590 and the last at
        // 110. The count must stay even, because the sum is unsigned: eleven names would make the
        // last row 5 - 1 - 5, which wraps to a huge number.
        const float y = 110.0f + 120.0f * static_cast<float>(std::size(operations) / 2 - 1 - row / 2);
        platform::Button& button =
            ui.Button(canvas, operation, UiKit::bottom, {x, y}, {500, 100}, row % 2 == 0 ? kBlue : kPurple, operation, 30);
        // The call is stored by name in the scene file, and a name the component does not declare
        // is refused here, while the file is being made, instead of when the button is pressed.
        if (!button.onClick.persistentCalls.Add(demo, operation)) {
            error = std::string(kTutorialDemo) + ": ExampleService declares no call " + operation;
            return false;
        }
        ++row;
    }
    tutorials->BuildCanvas(*root);
    const std::string text = platform::ContentWriter::WriteTree(*root, nullptr, registry, error, kTutorialDemo);
    return !text.empty() && WriteText(kTutorialDemo, text, error);
}
