/*
 * Ties the road network's enum, records and components to the names that content files use for
 * them. RegisterRoadTypes fills the given registry in one pass, pairing each text key with a
 * member pointer. A member that has no pair here is not carried by content and starts at whatever
 * its class gives it. The key is separate from the C++ name, so renaming a member leaves the key
 * as it was.
 */
#include "game/road/RoadTypes.h"

#include "game/road/CarSlot.h"
#include "game/road/Intersection.h"
#include "game/road/RoadSign.h"
#include "game/road/RoadSurface.h"
#include "game/road/SlotMapGenerator.h"
#include "platform/content/TypeRegistry.h"

void RegisterRoadTypes(platform::TypeRegistry& r) {
    r.Enum<Direction>("Direction",
                      {{"FORWARD", Direction::FORWARD}, {"RIGHT", Direction::RIGHT}, {"LEFT", Direction::LEFT}});
    r.Record<CarSlot::CustomMidPoints>("CustomMidPoints").Field("MidPoints", &CarSlot::CustomMidPoints::MidPoints);
    r.Component<RoadSign>("RoadSign")
        .Field("forward", &RoadSign::forward)
        .Field("left", &RoadSign::left)
        .Field("right", &RoadSign::right)
        .Field("two_way", &RoadSign::two_way);
    // The run-time lists (BeforeSlots, Vehicles) and the traffic light are filled
    // while the level runs, so files do not carry them.
    r.Component<CarSlot>("CarSlot")
        .Field("IntersectionNo", &CarSlot::IntersectionNo)
        .Field("Forward", &CarSlot::Forward)
        .Field("Right", &CarSlot::Right)
        .Field("Left", &CarSlot::Left)
        .Field("CurveRadiusMultiplier", &CarSlot::CurveRadiusMultiplier)
        .Field("IsInScreen", &CarSlot::IsInScreen)
        .Field("handleLengths", &CarSlot::handleLengths)
        .Field("UseBezierCurve", &CarSlot::UseBezierCurve)
        .Field("customMidPoints", &CarSlot::customMidPoints)
        .Field("splineParent", &CarSlot::splineParent)
        .Field("Roads", &CarSlot::Roads)
        .Field("NextSlots", &CarSlot::NextSlots)
        .Field("roadSign", &CarSlot::roadSign)
        .Field("spawnebleRoadIndicies", &CarSlot::spawnebleRoadIndicies)
        .Field("GeneralCurveRadius", &CarSlot::GeneralCurveRadius);
    // A plain record because the generator holds its intersections by value in a vector. Sources
    // has to be carried, since it is completed by hand and ConnectIntersections leaves it empty.
    r.Record<Intersection>("Intersection")
        .Field("RoadDatas", &Intersection::RoadDatas)
        .Field("Sources", &Intersection::Sources);
    // Slots refer to entries of Intersections by position through IntersectionNo, so the list's
    // order is part of the data.
    r.Component<SlotMapGenerator>("SlotMapGenerator")
        .Field("GeneralCurveRadius", &SlotMapGenerator::GeneralCurveRadius)
        .Field("Intersections", &SlotMapGenerator::Intersections)
        .Field("slotParent", &SlotMapGenerator::slotParent);
    // The built mesh is not listed, so a surface read from content has none until Prepare, Build
    // or Start makes it.
    r.Component<RoadSurface>("RoadSurface")
        .Field("slotParent", &RoadSurface::slotParent)
        .Field("croswalkParent", &RoadSurface::croswalkParent)
        .Field("laneWidth", &RoadSurface::laneWidth)
        .Field("markWidth", &RoadSurface::markWidth)
        .Field("dashLength", &RoadSurface::dashLength)
        .Field("dashGap", &RoadSurface::dashGap)
        .Field("croswalkLength", &RoadSurface::croswalkLength)
        .Field("asphaltColor", &RoadSurface::asphaltColor)
        .Field("junctionColor", &RoadSurface::junctionColor)
        .Field("markColor", &RoadSurface::markColor);
}
