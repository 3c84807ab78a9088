#pragma once

namespace platform {
class TypeRegistry;
}

/// Declares the level content, the catalogue entry, the generator and their enums.
void RegisterLevelTypes(platform::TypeRegistry& registry);
