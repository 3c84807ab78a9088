#pragma once

namespace platform {

class TypeRegistry;

/// Declares every serialisable type of the platform layer. Each area has its own
/// registration function, called from here; TypeRegistry::Global calls this once.
/// It lives above every area it declares, so the areas need not know each other.
void RegisterPlatformTypes(TypeRegistry& registry);

}  // namespace platform
