#pragma once

namespace platform {

class TypeRegistry;

/// Declares the serialisable types of the render area; called from RegisterPlatformTypes.
void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace platform
