#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/render/Mesh.h"

namespace platform {
class Node;
}  // namespace platform

/// The asphalt of a level's road network, built once the roads exist: a lane-wide strip
/// along every road of a plain slot with its edge line and dashed centre line, one flat
/// surface per junction that covers the turns across it, a stop line at every approach
/// and zebra stripes at every crossing still in the level. All of it is one mesh on the
/// node's MeshRenderer, so the whole network is one draw call.
class RoadSurface : public platform::Component {
public:
    /// Node whose CarSlots (at any depth) carry the roads.
    platform::Ref<platform::Node> slotParent;
    /// Node whose active Croswalks get stripes; none for no stripes.
    platform::Ref<platform::Node> croswalkParent;
    /// Width of one lane; a two-way road is two lanes wide.
    float laneWidth = 4;
    /// Width of the painted lines.
    float markWidth = 0.3f;
    float dashLength = 3;
    float dashGap = 3;
    /// Length of a crossing along the road.
    float croswalkLength = 3.5f;
    platform::Color asphaltColor{0.23f, 0.24f, 0.26f, 1};
    platform::Color junctionColor{0.25f, 0.26f, 0.28f, 1};
    platform::Color markColor{0.93f, 0.93f, 0.9f, 1};

    /// The mesh built last; null before the first build.
    platform::Mesh* mesh() const { return built.get(); }
    /// Builds (or rebuilds) the mesh from the roads and crossings there are now.
    void Build();
    /// Builds the mesh if there is none yet, without showing it: on a level's template,
    /// so that its copies start with it.
    void Prepare();

    /// Shows the mesh, built now unless the component was copied from one that had it.
    void Start() override;
    /// Shares the original's mesh: the same roads give the same surface.
    void CopiedFrom(const platform::Component& original) override;

private:
    std::shared_ptr<platform::Mesh> MakeMesh() const;
    void Show();

    std::shared_ptr<platform::Mesh> built;
};
