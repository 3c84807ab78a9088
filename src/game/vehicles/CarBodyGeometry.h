#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "game/road/Direction.h"
#include "platform/render/Mesh.h"

/// The low-poly car bodies, built in code: per style the body shell with its eight
/// dent shapes, the doors, the wheels and the shadow, plus the three turn arrows.
/// Meshes are built once and shared by every body alive that asks for the same piece.
/// Body space: x right, y up from the road, z forward; the car's node is the origin.
class CarBodyGeometry {
public:
    enum class Style : std::int32_t { HATCHBACK = 0, SEDAN = 1, PICKUP = 2, VAN = 3, SPORTS = 4, TRUCK = 5 };
    static constexpr int styleCount = 6;

    /// Where the separate pieces of a style sit, for whoever assembles a body.
    struct Layout {
        /// Extent of the shell (without wheels and doors).
        glm::vec3 min{0};
        glm::vec3 max{0};
        float wheelRadius = 0;
        float wheelWidth = 0;
        /// Wheel and door centres in body space, indexed front right, front left,
        /// back right, back left.
        std::array<glm::vec3, 4> wheels{};
        std::array<glm::vec3, 4> doors{};
        /// Door panel sizes (a side door is thin in x, a rear door thin in z).
        std::array<glm::vec3, 4> doorSizes{};
    };

    static const Layout& LayoutOf(Style style);

    /// The shell: sub-mesh 0 is the paint (drawn with the body colour), sub-mesh 1
    /// the trim (lights, bumpers, in vertex colours), sub-mesh 2 the glass. Blend shapes 0 to 7 dent
    /// the sectors clockwise from the front left: front left, front, front right,
    /// right, rear right, rear, rear left, left.
    static std::shared_ptr<platform::Mesh> Body(Style style);
    /// Door `index` centred on its node: sub-mesh 0 paint, 1 the handle.
    static std::shared_ptr<platform::Mesh> Door(Style style, int index);
    /// A wheel centred on its node, axle along x (it rolls about x).
    static std::shared_ptr<platform::Mesh> Wheel(Style style);
    /// A flat patch under the car, just above the road.
    static std::shared_ptr<platform::Mesh> Shadow(Style style);
    /// A flat arrow facing up, about 1.7 across, with a dark rim.
    static std::shared_ptr<platform::Mesh> Arrow(Direction direction);
    /// Builds every style's meshes and the arrows into the cache, ahead of the cars
    /// that will use them.
    static void BuildAll();

    /// Name of dent shape `index` (0 to 7).
    static const char* DentName(int index);
    static const char* StyleName(Style style);
};
