#pragma once

#include "platform/services/ScreenCapture.h"

namespace frontend {

class FrameRenderer;

/// Screen capture of the renderer's last finished frame, read back with
/// glReadPixels and written through PngWriter. A capture asked for during a frame
/// (the F12 key in Update) gets the frame on screen at that moment.
class GlScreenCapture : public platform::ScreenCapture {
public:
    explicit GlScreenCapture(const FrameRenderer& renderer) : frames(renderer) {}
    bool CaptureToFile(const std::filesystem::path& file) override;

private:
    const FrameRenderer& frames;
};

}  // namespace frontend
