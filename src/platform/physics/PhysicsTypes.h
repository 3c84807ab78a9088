#pragma once

namespace platform {

class TypeRegistry;

/// Declares the colliders and the rigid body for content files.
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace platform
