#pragma once

namespace platform {

class TypeRegistry;

/// Declares the render components that car bodies carry (outline, trails) for content files.
void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace platform
