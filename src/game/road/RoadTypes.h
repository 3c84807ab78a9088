#pragma once

namespace platform {
class TypeRegistry;
}

/// Declares the road network's types (Direction, slots, sign, intersection table) for content files.
void RegisterRoadTypes(platform::TypeRegistry& registry);
