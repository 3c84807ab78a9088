#pragma once

namespace platform {

class TypeRegistry;

/// Declares the serialisable types of the spline area; called from RegisterPlatformTypes.
void RegisterSplineTypes(TypeRegistry& registry);

}  // namespace platform
