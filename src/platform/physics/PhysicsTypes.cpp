#include "platform/physics/PhysicsTypes.h"

#include "platform/content/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

void RegisterPhysicsTypes(TypeRegistry& registry) {
    registry.Component<BoxCollider>("BoxCollider")
        .Field("isTrigger", &BoxCollider::isTrigger)
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
    registry.Component<Rigidbody>("Rigidbody")
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("mass", &Rigidbody::mass)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag);
}

}  // namespace platform
