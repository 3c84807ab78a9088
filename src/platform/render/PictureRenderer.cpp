/*
 * Holds the one picture renderer that all callers share; Install replaces it and a static reset
 * drops it again.
 */
#include "platform/render/PictureRenderer.h"

#include "platform/core/Statics.h"

namespace platform {

namespace {
std::shared_ptr<PictureRenderer> installed;
StaticReset reset([] { installed.reset(); });
}  // namespace

PictureRenderer* PictureRenderer::current() { return installed.get(); }

void PictureRenderer::Install(std::shared_ptr<PictureRenderer> renderer) { installed = std::move(renderer); }

}  // namespace platform
