/*
 * Forwards each switch on or off to RenderRegistry, which lists the active settings.
 */
#include "platform/render/RenderSettings.h"

#include "platform/render/RenderRegistry.h"

namespace platform {

void RenderSettings::OnEnable() { RenderRegistry::Enabled(*this); }

void RenderSettings::OnDisable() { RenderRegistry::Disabled(*this); }

}  // namespace platform
