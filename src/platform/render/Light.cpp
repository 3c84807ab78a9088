/*
 * Passes a light's switching on and off to its scene's RenderRegistry.
 */
#include "platform/render/Light.h"

#include "platform/render/RenderRegistry.h"

namespace platform {

void Light::OnEnable() { RenderRegistry::Enabled(*this); }

void Light::OnDisable() { RenderRegistry::Disabled(*this); }

}  // namespace platform
