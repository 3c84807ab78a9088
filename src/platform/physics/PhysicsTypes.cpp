/*
 * Registers the physics enum and components with the TypeRegistry, pairing each name with a value
 * or member pointer. The names are plain strings, so renaming a C++ member leaves its registered
 * name as it was.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/content/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

void RegisterPhysicsTypes(TypeRegistry& r) {
    using C = RigidbodyConstraints;
    r.Flags<C>("RigidbodyConstraints", {{"None", C::None},
                                        {"FreezePositionX", C::FreezePositionX},
                                        {"FreezePositionY", C::FreezePositionY},
                                        {"FreezePositionZ", C::FreezePositionZ},
                                        {"FreezeRotationX", C::FreezeRotationX},
                                        {"FreezeRotationY", C::FreezeRotationY},
                                        {"FreezeRotationZ", C::FreezeRotationZ},
                                        {"FreezePosition", C::FreezePosition},
                                        {"FreezeRotation", C::FreezeRotation},
                                        {"FreezeAll", C::FreezeAll}});
    // Collider is abstract: files name its shapes, which take its fields.
    r.Component<Collider>("Collider").Field("isTrigger", &Collider::isTrigger);
    // Values may arrive after the shape was built: ShapeOutdated compares both fields with the
    // built ones and the next Refresh makes a new shape. Size is a full extent, so 2 at scale 3
    // gives a half extent of 3.
    r.Component<BoxCollider>("BoxCollider")
        .Base<Collider>()
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
    // Values are stored as given and limited only when applied to a dynamic body: a drag of 3 acts
    // as 1, and a mass of 0 as 1e-7.
    r.Component<Rigidbody>("Rigidbody")
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("mass", &Rigidbody::mass)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("constraints", &Rigidbody::constraints);
}

}  // namespace platform
