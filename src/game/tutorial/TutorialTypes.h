#pragma once

namespace platform {
class TypeRegistry;
}

/// Declares the tutorial types: panels, hand widgets, the tutorial service and the
/// level and car tutorials.
void RegisterTutorialTypes(platform::TypeRegistry& registry);
