// crashroads-bodies: writes the car body templates and the car template.
//
//   crashroads-bodies [--content DIR]     (default: the build's content folder)
//
// Writes DIR/bodies/<Name>.json for every body the cars on the road take (and the
// truck), DIR/skins/<NN>_<Name>.json for the further skins the skins screen offers
// (numbered in the order they unlock), the cars' event channels
// DIR/events/{OnTap,OnMove,OnStop,OnLevelStart}.json and DIR/templates/Car.json. The car template
// names the sounds by path, so DIR/sounds/{Brake,Engine,Horn,Screech,Crash*}.wav must exist, and the bodies
// name their materials, DIR/materials/Car{Paint,Trim,Glass,Arrow,Shadow}.json. Nothing random and no time
// stamps: every run writes the same bytes.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/GameTypes.h"
#include "game/road/Direction.h"
#include "game/services/GameEvent.h"
#include "game/vehicles/CarBodyGeometry.h"
#include "game/vehicles/CarBodyMesh.h"
#include "game/vehicles/CarSkin.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/ContentWriter.h"
#include "platform/content/DefaultContentFolder.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/CommandLine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Statics.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TrailEmitter.h"
#include "platform/spline/SplineFollower.h"

namespace {

using Style = CarBodyGeometry::Style;
using Part = CarBodyMesh::Part;

constexpr int kVehicleLayer = 8;
// The car's trigger volume: it holds every car body (the truck gets its own in code).
const glm::vec3 kCarVolumeCentre{0, 1.0f, 0};
const glm::vec3 kCarVolumeSize{2.0f, 2.0f, 4.8f};
// Front of the truck's volume (centre z -1.35, 10.24 long), which the car sets when
// it turns into a truck.
constexpr float kTruckVolumeFront = -1.35f + 10.24f * 0.5f;
// Rays start this far in front of the volume, so a car's rays never meet the car itself.
constexpr float kRayClearance = 0.05f;
constexpr float kRayHeight = 0.6f;

struct BodyKind {
    const char* file;
    Style style;
    platform::Color paint;
};

// No greens: the tutorial outlines its car in green.
const BodyKind kBodies[] = {
    {"Hatchback", Style::HATCHBACK, {0.86f, 0.24f, 0.2f}},
    {"HatchbackTeal", Style::HATCHBACK, {0.12f, 0.6f, 0.7f}},
    {"Sedan", Style::SEDAN, {0.2f, 0.42f, 0.86f}},
    {"SedanSilver", Style::SEDAN, {0.72f, 0.74f, 0.78f}},
    {"Pickup", Style::PICKUP, {0.95f, 0.55f, 0.15f}},
    {"Van", Style::VAN, {0.93f, 0.93f, 0.9f}},
    {"Sports", Style::SPORTS, {0.98f, 0.8f, 0.12f}},
    {"SportsPurple", Style::SPORTS, {0.56f, 0.3f, 0.82f}},
    {"Truck", Style::TRUCK, {0.78f, 0.16f, 0.16f}},
};

// Skins only the skins screen shows: the cars on the road keep to the bodies above,
// so that no level's random draws pick another body (its rays sit elsewhere) and
// every level plays as before. Their paints are the colours the skins are named by.
// Numbered after the eight road bodies, in the order they unlock.
const BodyKind kShowroomSkins[] = {
    {"09_PinkHatchback", Style::HATCHBACK, {0.95f, 0.5f, 0.7f}},
    {"10_BlackSedan", Style::SEDAN, {0.1f, 0.1f, 0.12f}},
    {"11_BluePickup", Style::PICKUP, {0.2f, 0.42f, 0.86f}},
    {"12_RedSports", Style::SPORTS, {0.86f, 0.22f, 0.2f}},
    {"13_TealVan", Style::VAN, {0.12f, 0.6f, 0.7f}},
    {"14_YellowHatchback", Style::HATCHBACK, {0.98f, 0.8f, 0.12f}},
    {"15_GreyPickup", Style::PICKUP, {0.45f, 0.46f, 0.5f}},
    {"16_WhiteSports", Style::SPORTS, {0.94f, 0.94f, 0.92f}},
    {"17_PurpleSedan", Style::SEDAN, {0.56f, 0.3f, 0.82f}},
    {"18_OrangeVan", Style::VAN, {0.95f, 0.55f, 0.15f}},
    {"19_BlackHatchback", Style::HATCHBACK, {0.1f, 0.1f, 0.12f}},
    {"20_RedPickup", Style::PICKUP, {0.86f, 0.22f, 0.2f}},
    {"21_BlueSports", Style::SPORTS, {0.2f, 0.42f, 0.86f}},
    {"22_PinkVan", Style::VAN, {0.95f, 0.5f, 0.7f}},
    {"23_GreySedan", Style::SEDAN, {0.45f, 0.46f, 0.5f}},
    {"24_BlackSports", Style::SPORTS, {0.1f, 0.1f, 0.12f}},
};

const char* const kCorner[4] = {"FrontRight", "FrontLeft", "BackRight", "BackLeft"};

/// The content's materials of the car pieces (materials/Car*.json).
struct Looks {
    std::shared_ptr<platform::Material> paint, trim, glass, arrow, shadow;
    bool Load(platform::AssetDatabase& assets) {
        paint = assets.Load<platform::Material>("materials/CarPaint.json");
        trim = assets.Load<platform::Material>("materials/CarTrim.json");
        glass = assets.Load<platform::Material>("materials/CarGlass.json");
        arrow = assets.Load<platform::Material>("materials/CarArrow.json");
        shadow = assets.Load<platform::Material>("materials/CarShadow.json");
        return paint && trim && glass && arrow && shadow;
    }
    std::vector<platform::Ref<platform::Material>> For(Part part) const {
        switch (part) {
            case Part::BODY: return {paint.get(), trim.get(), glass.get()};
            case Part::DOOR: return {paint.get(), trim.get()};
            case Part::WHEEL: return {trim.get()};
            case Part::ARROW: return {arrow.get()};
            case Part::SHADOW: return {shadow.get()};
        }
        return {};
    }
};
Looks looks;

CarBodyMesh& Piece(platform::Node& node, Style style, Part part, int index, platform::Color paint) {
    auto& piece = node.AddComponent<CarBodyMesh>();
    piece.style = style;
    piece.part = part;
    piece.index = index;
    piece.paint = paint;
    piece.looks = looks.For(part);
    return piece;
}

/// A wheel or door: its collider stays off and its body kinematic until a crash throws it.
void Detachable(platform::Node& node, const glm::vec3& size) {
    auto& box = node.AddComponent<platform::BoxCollider>();
    box.size = size;
    box.setEnabled(false);
    node.AddComponent<platform::Rigidbody>().isKinematic = true;
}

std::unique_ptr<platform::Node> MakeBody(const BodyKind& kind) {
    const CarBodyGeometry::Layout& l = CarBodyGeometry::LayoutOf(kind.style);
    // A showroom skin's node is named without its file's order number.
    const std::string_view file = kind.file;
    const std::size_t mark = file.find('_');
    auto root =
        std::make_unique<platform::Node>(std::string(mark == std::string_view::npos ? file : file.substr(mark + 1)));
    auto& skin = root->AddComponent<CarSkin>();

    // Everything the outline goes round: the shell with its doors, and the wheels.
    platform::Node& model = root->AddChild("Model");
    auto& outline = model.AddComponent<platform::Outline>();
    outline.color = platform::Color::red();
    outline.width = 6;
    outline.setEnabled(false);
    skin.Outline.Reset(&outline);

    // The tilt node: the shell and doors pitch with it, the wheels stay on the road.
    platform::Node& shell = model.AddChild("Mesh");
    auto& renderer = shell.AddComponent<platform::SkinnedMeshRenderer>();
    Piece(shell, kind.style, Part::BODY, 0, kind.paint);
    skin.meshRotateParent.Reset(&shell);
    skin.skinnedMeshRenderer.Reset(&renderer);

    for (int i = 0; i < 4; ++i) {
        const auto at = static_cast<std::size_t>(i);
        platform::Node& door = shell.AddChild(std::string("Door") + kCorner[i]);
        door.setLocalPosition(l.doors[at]);
        door.AddComponent<platform::MeshRenderer>();
        Piece(door, kind.style, Part::DOOR, i, kind.paint);
        Detachable(door, l.doorSizes[at]);
        skin.doors.emplace_back(&door);
    }
    for (int i = 0; i < 4; ++i) {
        const auto at = static_cast<std::size_t>(i);
        platform::Node& wheel = model.AddChild(std::string("Wheel") + kCorner[i]);
        wheel.setLocalPosition(l.wheels[at]);
        wheel.AddComponent<platform::MeshRenderer>();
        Piece(wheel, kind.style, Part::WHEEL, i, kind.paint);
        Detachable(wheel, {l.wheelWidth, l.wheelRadius * 2, l.wheelRadius * 2});
        skin.wheels.emplace_back(&wheel);
    }

    platform::Node& shadow = root->AddChild("Shadow");
    shadow.AddComponent<platform::MeshRenderer>();
    Piece(shadow, kind.style, Part::SHADOW, 0, kind.paint);
    skin.shadowPlane.Reset(&shadow);

    // The arrows float over the roof; the car shows the one of its next turn.
    platform::Node& selector = root->AddChild("Selector");
    selector.setLocalPosition({0, l.max.y + 0.6f, (l.min.z + l.max.z) * 0.5f});
    skin.SelectorParent.Reset(&selector);
    const char* arrowNames[3] = {"ArrowForward", "ArrowRight", "ArrowLeft"};
    for (int d = 0; d < 3; ++d) {
        platform::Node& arrow = selector.AddChild(arrowNames[d]);
        if (kind.style == Style::TRUCK) arrow.setLocalScale({1.4f, 1.4f, 1.4f});
        arrow.AddComponent<platform::MeshRenderer>();
        Piece(arrow, kind.style, Part::ARROW, d, kind.paint);
        if (d != static_cast<int>(Direction::FORWARD)) arrow.SetActive(false);
        skin.directions.emplace_back(&arrow);
    }

    // Look-ahead rays from the front corners and the middle, just outside the volume.
    const float volumeFront = kind.style == Style::TRUCK ? kTruckVolumeFront : kCarVolumeCentre.z + kCarVolumeSize.z * 0.5f;
    const float rayX = l.max.x - 0.3f;
    const char* rayNames[3] = {"RayCentre", "RayRight", "RayLeft"};
    const float rayXs[3] = {0, rayX, -rayX};
    for (int i = 0; i < 3; ++i) {
        platform::Node& ray = root->AddChild(rayNames[i]);
        ray.setLocalPosition({rayXs[i], kRayHeight, volumeFront + kRayClearance});
        skin.rayTransforms.emplace_back(&ray);
    }

    // Skid marks behind the rear wheels.
    for (int i = 2; i < 4; ++i) {
        platform::Node& skid = root->AddChild(std::string("Skid") + kCorner[i]);
        const glm::vec3 wheel = l.wheels[static_cast<std::size_t>(i)];
        skid.setLocalPosition({wheel.x, 0.03f, wheel.z});
        auto& trail = skid.AddComponent<platform::TrailEmitter>();
        trail.emitting = false;
        trail.time = 2.5f;
        trail.startWidth = l.wheelWidth;
        trail.endWidth = l.wheelWidth;
        trail.minVertexDistance = 0.2f;
        trail.startColor = {0.08f, 0.08f, 0.08f, 0.7f};
        trail.endColor = {0.08f, 0.08f, 0.08f, 0};
        skin.trails.emplace_back(&trail);
    }
    return root;
}

/// The car template: the driving car with a bare placeholder body (three empty
/// arrows), which it swaps for a catalogue body before its first frame.
std::unique_ptr<platform::Node> MakeCar(platform::AssetDatabase& assets, std::string& error) {
    auto brake = assets.Load<platform::AudioClip>("sounds/Brake.wav");
    auto engine = assets.Load<platform::AudioClip>("sounds/Engine.wav");
    auto horn = assets.Load<platform::AudioClip>("sounds/Horn.wav");
    auto screech = assets.Load<platform::AudioClip>("sounds/Screech.wav");
    std::vector<std::shared_ptr<platform::AudioClip>> crashes;
    for (const char* crash : {"sounds/CrashLight.wav", "sounds/CrashHard.wav", "sounds/CrashHeavy.wav"})
        if (auto clip = assets.Load<platform::AudioClip>(crash)) crashes.push_back(clip);
    auto onTap = assets.Load<GameEvent>("events/OnTap.json");
    auto onMove = assets.Load<GameEvent>("events/OnMove.json");
    auto onStop = assets.Load<GameEvent>("events/OnStop.json");
    if (!brake || !engine || !horn || !screech || crashes.size() != 3 || !onTap || !onMove || !onStop) {
        error = "the car's sounds or event channels are missing";
        return nullptr;
    }
    auto root = std::make_unique<platform::Node>("Car");
    root->layer = kVehicleLayer;
    auto& car = root->AddComponent<CarWithAI>();
    auto& volume = root->AddComponent<platform::BoxCollider>();
    volume.isTrigger = true;
    volume.center = kCarVolumeCentre;
    volume.size = kCarVolumeSize;
    root->AddComponent<platform::Rigidbody>().isKinematic = true;
    auto& source = root->AddComponent<platform::AudioSource>();
    source.playOnAwake = false;
    auto& follower = root->AddComponent<platform::SplineFollower>();

    platform::Node& rotate = root->AddChild("Rotate");
    // A second source, so the horn and the crash outlast the engine and brake changes.
    auto& effects = rotate.AddComponent<platform::AudioSource>();
    effects.playOnAwake = false;
    platform::Node& placeholder = rotate.AddChild("Placeholder");
    auto& skin = placeholder.AddComponent<CarSkin>();
    platform::Node& selector = placeholder.AddChild("Selector");
    skin.SelectorParent.Reset(&selector);
    for (const char* arrow : {"Forward", "Right", "Left"}) skin.directions.emplace_back(&selector.AddChild(arrow));

    car.rotateParent.Reset(&rotate);
    car.currentCarSkin.Reset(&skin);
    car.splineFollower.Reset(&follower);
    car.audioSource.Reset(&source);
    car.brakeSounds = {brake};
    car.accelerationSounds = {engine};
    car.effectSource.Reset(&effects);
    car.hornSound = horn;
    car.screechSound = screech;
    car.crashSounds = crashes;
    car.vehicleMask = 1 << kVehicleLayer;
    car.onTap = onTap;
    car.onMove = onMove;
    car.onStop = onStop;
    return root;
}

bool WriteText(const std::string& content, const std::string& file, const std::string& text) {
    const std::filesystem::path path = std::filesystem::path(content) / file;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::string error;
    if (!platform::AtomicFile::Write(path, text, error)) {
        std::fprintf(stderr, "crashroads-bodies: %s\n", error.c_str());
        return false;
    }
    std::printf("%s\n", file.c_str());
    return true;
}

bool Write(const std::string& content, const std::string& file, const platform::Node& root,
           const platform::TypeRegistry& registry) {
    std::string error;
    const std::string text = platform::ContentWriter::WriteTree(root, nullptr, registry, error, file);
    if (text.empty()) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), error.c_str());
        return false;
    }
    return WriteText(content, file, text);
}

/// The cars' three event channels, which the car template names, and the one a level
/// raises when it starts (its tutorial listens to it); listeners in levels or the game
/// scene subscribe to them.
bool WriteEventChannels(const std::string& content, const platform::TypeRegistry& registry) {
    for (const char* name : {"OnTap", "OnMove", "OnStop", "OnLevelStart"}) {
        const std::string file = std::string("events/") + name + ".json";
        std::string error;
        const GameEvent channel;
        const std::string text = platform::ContentWriter::Write(channel, registry, error);
        if (text.empty()) {
            std::fprintf(stderr, "%s: %s\n", file.c_str(), error.c_str());
            return false;
        }
        if (!WriteText(content, file, text)) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string content = platform::DefaultContentFolder();
    platform::CommandLine::ToolAsks asks;
    platform::CommandLine line = platform::CommandLine::ForTool(asks);
    line.Add("--content", {"DIR"}, "the content folder to write into (default: the build's)",
             platform::CommandLine::Value(content));
    if (const auto exit = line.ParseForTool(argc, argv, "crashroads-bodies",
                                            "  Writes the car body templates, the skins and the car template.\n", asks))
        return *exit;
    platform::Log::SetSink([](const platform::LogEntry& entry) {
        if (entry.level == platform::LogLevel::Error) std::fprintf(stderr, "%s\n", entry.message.c_str());
    });
    platform::Statics::ResetAll();
    platform::TypeRegistry& registry = platform::TypeRegistry::Global();
    RegisterGameTypes(registry);

    platform::AssetDatabase assets(content);
    if (!looks.Load(assets)) {
        std::fprintf(stderr, "crashroads-bodies: the car materials under materials/ are missing\n");
        return 1;
    }
    bool ok = WriteEventChannels(content, registry);
    for (const BodyKind& kind : kBodies)
        ok = Write(content, std::string("bodies/") + kind.file + ".json", *MakeBody(kind), registry) && ok;
    for (const BodyKind& kind : kShowroomSkins)
        ok = Write(content, std::string("skins/") + kind.file + ".json", *MakeBody(kind), registry) && ok;

    std::string error;
    std::unique_ptr<platform::Node> car = MakeCar(assets, error);
    if (!car) {
        std::fprintf(stderr, "templates/Car.json: %s\n", error.c_str());
        return 1;
    }
    ok = Write(content, "templates/Car.json", *car, registry) && ok;
    return ok ? 0 : 1;
}
