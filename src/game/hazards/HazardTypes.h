#pragma once

namespace platform {
class TypeRegistry;
}

/// Declares the traffic lights, train crossings and pedestrians for content files.
void RegisterHazardTypes(platform::TypeRegistry& registry);
