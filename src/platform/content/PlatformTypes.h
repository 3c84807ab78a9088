#pragma once

namespace platform {

class TypeRegistry;

/// Declares every serialisable type of the platform layer. Each area has its own
/// registration function, called from here; TypeRegistry::Global calls this once.
void RegisterPlatformTypes(TypeRegistry& registry);

}  // namespace platform
