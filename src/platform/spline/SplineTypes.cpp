#include "platform/spline/SplineTypes.h"

#include "platform/content/TypeRegistry.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"

namespace platform {

void RegisterSplineTypes(TypeRegistry& registry) {
    registry.Enum<SplineType>("SplineType", {{"Linear", SplineType::Linear},
                                             {"CatmullRom", SplineType::CatmullRom},
                                             {"Bezier", SplineType::Bezier}});
    registry.Record<SplinePoint>("SplinePoint")
        .Field("position", &SplinePoint::position)
        .Field("handleIn", &SplinePoint::handleIn)
        .Field("handleOut", &SplinePoint::handleOut)
        .Field("normal", &SplinePoint::normal);
    registry.Component<SplinePath>("SplinePath").Field("type", &SplinePath::type).Field("points", &SplinePath::points);
    registry.Component<SplineFollower>("SplineFollower")
        .Field("spline", &SplineFollower::spline)
        .Field("followSpeed", &SplineFollower::followSpeed)
        .Field("follow", &SplineFollower::follow);
}

}  // namespace platform
