#pragma once

namespace platform {
class TypeRegistry;
}

/// Declares the game flow controller, the streak banner, the orbital camera, the
/// level catalogue and the gold currency with its counter.
void RegisterFlowTypes(platform::TypeRegistry& registry);
