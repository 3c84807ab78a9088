#pragma once

namespace platform {

class TypeRegistry;

/// Declares the tween layer's content types: the ease curves, by their standard names.
void RegisterTweenTypes(TypeRegistry& registry);

}  // namespace platform
