#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/math/Color.h"
#include "platform/render/ProceduralModel.h"

namespace platform {
class AssetDatabase;
class Node;
}  // namespace platform

/// Makes the node trees of the hazard props (traffic light, train, pedestrian) and of
/// the decoration, each drawn by ProceduralModels so equal props share one mesh.
class PropMaker {
public:
    /// A coloured box part.
    static platform::ModelPart Box(glm::vec3 centre, glm::vec3 size, platform::Color color, glm::vec3 rotation = {});
    /// A cylinder part standing upright (`height` tall, `diameter` across).
    static platform::ModelPart Post(glm::vec3 base, float height, float diameter, platform::Color color, int segments = 8);
    /// The content's materials the props are drawn with.
    enum class Look { Scenery, Foliage, Road };
    /// Loads materials/Scenery.json, Foliage.json and Road.json for the models made
    /// after it; false when one is missing. Without it models get no material of their own.
    static bool LoadLooks(platform::AssetDatabase& assets);
    static platform::Material* LookOf(Look look);
    /// A node carrying a ProceduralModel of `parts`, drawn by a MeshRenderer in `look`.
    static std::unique_ptr<platform::Node> Model(const std::string& name, std::vector<platform::ModelPart> parts,
                                                 Look look = Look::Scenery);

    /// Traffic light for a lane whose centre lies `laneOffset` to the pole's left: pole,
    /// lamp and floor marking (one renderer, recoloured by the light's two materials)
    /// and the countdown sign. Needs materials/SignalRed.json and SignalGreen.json.
    static std::unique_ptr<platform::Node> TrafficLight(platform::AssetDatabase& assets, float laneOffset);
    /// A locomotive and `wagons` wagons behind it along -z, with the train's trigger volume.
    static std::unique_ptr<platform::Node> Train(int wagons, platform::Color livery);
    /// The countdown sign of a level crossing: a board with its number, fill and colour widgets.
    static std::unique_ptr<platform::Node> CrossingSign();
    /// A small walker with a trigger volume and a two-piece ragdoll; its follower's
    /// path is set where it is placed.
    static std::unique_ptr<platform::Node> Pedestrian(platform::Color shirt);
    /// Cones, barriers and a digger around a patch of road works.
    static std::unique_ptr<platform::Node> RoadWorks();
    /// A parked bus.
    static std::unique_ptr<platform::Node> ParkedBus();
    /// A harbour crane.
    static std::unique_ptr<platform::Node> Crane();
};
