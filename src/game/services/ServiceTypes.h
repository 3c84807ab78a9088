#pragma once

namespace platform {
class TypeRegistry;
}

/// Declares the event channels and their listener component for content files.
void RegisterServiceTypes(platform::TypeRegistry& registry);
