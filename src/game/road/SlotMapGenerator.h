#pragma once

#include <vector>

#include "game/road/Intersection.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

/// The level's intersection table, indexed by the slots' IntersectionNo. Level
/// content: built once by ConnectIntersections and completed by hand (Sources);
/// only read while the level runs.
class SlotMapGenerator : public platform::Component {
public:
    /// Authoring of road curves only.
    float GeneralCurveRadius = 1;
    std::vector<Intersection> Intersections;
    /// Node whose children are the level's slots.
    platform::Ref<platform::Node> slotParent;

    /// The level's generator: the one created last.
    static SlotMapGenerator* Instance();

    /// Authoring: rebuilds RoadDatas of the table from the slots under slotParent,
    /// walking them from the last child to the first. Sources start empty.
    void ConnectIntersections();
    /// The intersection `intersectionNo`, or null (with an error logged) when the
    /// table has no such entry.
    Intersection* Find(int intersectionNo);

    void Awake() override;
};
