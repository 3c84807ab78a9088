#pragma once

namespace platform {

class TypeRegistry;

/// Declares the serialisable types of the audio area; called from RegisterPlatformTypes.
void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace platform
