#pragma once

namespace platform {

class TypeRegistry;

/// Declares the serialisable types of the animation area; called from RegisterPlatformTypes.
void RegisterAnimationTypes(TypeRegistry& registry);

}  // namespace platform
