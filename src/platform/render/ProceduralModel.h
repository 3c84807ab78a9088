#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace platform {

enum class ModelShape {
    Box,       ///< `size` is the box
    Cylinder,  ///< along local x: `size.x` wide, `size.y` across
    Disc,      ///< flat, facing up: `size.x` across
    Ribbon,    ///< flat strip facing up along `points`, `size.x` wide
};

/// One piece of a procedural model, in the model node's local space.
struct ModelPart {
    ModelShape shape = ModelShape::Box;
    glm::vec3 centre{0, 0, 0};
    glm::vec3 size{1, 1, 1};
    /// Euler angles in degrees, z first, then x, then y, like a node's.
    glm::vec3 rotation{0, 0, 0};
    Color color = Color::white();
    /// Sides of a cylinder or disc.
    int segments = 12;
    /// The path of a ribbon.
    std::vector<glm::vec3> points;
};

/// Scenery and props described in content as a few coloured shapes: on creation it
/// builds one flat-shaded mesh of its parts and gives it to the node's MeshRenderer
/// (adding one with a plain white material when there is none). Models with the same
/// parts share one mesh, so the frontend can draw them instanced.
class ProceduralModel : public Component {
public:
    std::vector<ModelPart> parts;

    /// The built mesh; null before creation.
    Mesh* mesh() const { return built.get(); }
    /// The mesh for `parts`, shared with every model of the same parts alive now.
    static std::shared_ptr<Mesh> MeshFor(const std::vector<ModelPart>& parts);

    /// Builds the mesh without showing it (on a template, so that its copies start
    /// with it); nothing when it has one.
    void Prepare();

    void Awake() override;
    /// Shares the original's mesh: the same parts give the same mesh.
    void CopiedFrom(const Component& original) override;

private:
    std::shared_ptr<Mesh> built;
};

}  // namespace platform
