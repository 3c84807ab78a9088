#pragma once

namespace platform {

class TypeRegistry;

/// Declares the serialisable types of the physics area; called from RegisterPlatformTypes.
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace platform
