#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/vehicles/CarBodyGeometry.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

/// One piece of a car body built in code: on creation it gives the node's renderer
/// the shared mesh of its style and piece (a SkinnedMeshRenderer with the dent shapes
/// for the shell, a MeshRenderer otherwise, added when the node has none). Renderers
/// without materials get `looks`, one per sub-mesh, the paint slot of the shell and
/// doors (slot 0) as a shared copy in `paint`. Without looks they get plain materials
/// made in code: the shell and doors in `paint` with their trim and glass in vertex
/// colours, the arrows unlit, the shadow as a dark see-through patch.
class CarBodyMesh : public platform::Component {
public:
    enum class Part : std::int32_t { BODY = 0, DOOR = 1, WHEEL = 2, SHADOW = 3, ARROW = 4 };

    CarBodyGeometry::Style style = CarBodyGeometry::Style::SEDAN;
    Part part = Part::BODY;
    /// Door number (front right, front left, back right, back left) or arrow Direction.
    std::int32_t index = 0;
    /// Body colour of the shell and doors, held by their paint material.
    platform::Color paint{0.85f, 0.2f, 0.15f, 1};
    /// The content's materials for the piece's sub-meshes (shell: paint, trim, glass;
    /// door: paint, trim; wheel: trim; arrow and shadow: their own).
    std::vector<platform::Ref<platform::Material>> looks;

    /// The mesh of this piece; null before creation.
    platform::Mesh* mesh() const { return built.get(); }

    /// Builds the piece now if it has not been built: a piece on a node that switches
    /// on later in play (a turn arrow) would otherwise build at its first activation.
    void Prepare();

    void Awake() override;

private:
    void Build();

    std::shared_ptr<platform::Mesh> built;
    std::vector<std::shared_ptr<platform::Material>> materials;
};
