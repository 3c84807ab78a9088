#pragma once

namespace platform {
class TypeRegistry;
}

/// Declares every game type that content files may hold; call once at start-up
/// (and in tests that load content) before reading any file.
void RegisterGameTypes(platform::TypeRegistry& registry);
