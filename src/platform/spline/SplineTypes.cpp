/*
 * Describes the spline enum, the control point record and two components to a type registry,
 * giving each listed field the text name it is registered under.
 */
#include "platform/spline/SplineTypes.h"

#include "platform/content/TypeRegistry.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"
#include "platform/spline/SplinePoint.h"

namespace platform {

void RegisterSplineTypes(TypeRegistry& r) {
    r.Enum<SplineType>("SplineType",
                       {{"Linear", SplineType::Linear}, {"CatmullRom", SplineType::CatmullRom}, {"Bezier", SplineType::Bezier}});
    // Each entry pairs a text name with a member pointer, so renaming a member leaves its
    // registered name unchanged unless the string is edited too.
    r.Record<SplinePoint>("SplinePoint")
        .Field("position", &SplinePoint::position)
        .Field("handleIn", &SplinePoint::handleIn)
        .Field("handleOut", &SplinePoint::handleOut)
        .Field("normal", &SplinePoint::normal);
    r.Component<SplinePath>("SplinePath").Field("type", &SplinePath::type).Field("points", &SplinePath::points);
    r.Component<SplineFollower>("SplineFollower")
        .Field("spline", &SplineFollower::spline)
        .Field("followSpeed", &SplineFollower::followSpeed)
        .Field("follow", &SplineFollower::follow);
}

}  // namespace platform
