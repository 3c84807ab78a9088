#pragma once

namespace platform {

class TypeRegistry;

/// Declares the spline path, its points and the path follower for content files.
void RegisterSplineTypes(TypeRegistry& registry);

}  // namespace platform
