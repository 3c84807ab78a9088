#include "platform/content/PlatformTypes.h"

#include "platform/content/Template.h"
#include "platform/content/TypeRegistry.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/spline/SplineTypes.h"

namespace platform {

void RegisterPlatformTypes(TypeRegistry& registry) {
    registry.Name<Node>("Node");
    registry.Name<Template>("Template");
    registry.Name<Component>("Component");
    registry.Name<Asset>("Asset");
    RegisterSplineTypes(registry);
    RegisterPhysicsTypes(registry);
    // Each area of the platform that has serialisable types adds its call here,
    // like the two above; an explicit call keeps the linker from
    // dropping the area's declarations from the static library.
}

}  // namespace platform
