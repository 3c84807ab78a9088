#pragma once

namespace platform {
class TypeRegistry;
}

/// Declares the economy types for content files: the body catalogue and its buttons,
/// the exit colours and the flying currency icons.
void RegisterEconomyTypes(platform::TypeRegistry& registry);
