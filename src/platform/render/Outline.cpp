/*
 * Passes an outline's switching on and off to its scene's RenderRegistry.
 */
#include "platform/render/Outline.h"

#include "platform/render/RenderRegistry.h"

namespace platform {

void Outline::OnEnable() { RenderRegistry::Enabled(*this); }

void Outline::OnDisable() { RenderRegistry::Disabled(*this); }

}  // namespace platform
