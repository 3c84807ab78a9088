#pragma once

namespace platform {

class TypeRegistry;

/// Declares the serialisable types of the ui area; called from RegisterPlatformTypes.
void RegisterUiTypes(TypeRegistry& registry);

}  // namespace platform
