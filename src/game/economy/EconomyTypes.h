#pragma once

namespace platform {
class TypeRegistry;
}

/// Declares the car body catalogue for content files.
void RegisterCatalogueTypes(platform::TypeRegistry& registry);
