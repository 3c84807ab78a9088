#pragma once

namespace platform {
class TypeRegistry;
}

/// Declares the car, its body, the older car component, the spawner and the markers for content files.
void RegisterVehicleTypes(platform::TypeRegistry& registry);
