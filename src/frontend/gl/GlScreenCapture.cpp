/*
 * Saves the last drawn frame as a PNG: CaptureToFile reads the pixels back through the frame
 * renderer and takes the image's size from its target, or logs why it cannot and returns false.
 */
#include "frontend/gl/GlScreenCapture.h"

#include "frontend/gl/FrameRenderer.h"
#include "platform/core/Log.h"
#include "platform/services/PngWriter.h"

namespace frontend {

bool GlScreenCapture::CaptureToFile(const std::filesystem::path& file) {
    if (!frames.hasFrame()) {
        platform::Log::Error("Cannot capture the screen to " + file.string() + ": no frame has been drawn");
        return false;
    }
    if (frames.drawsStraightToWindow()) {
        platform::Log::Error("Cannot capture the screen to " + file.string() + ": frames go straight to the window");
        return false;
    }
    const auto pixels = frames.ReadPixels();
    return platform::PngWriter::Write(file, frames.target().width(), frames.target().height(), pixels, true);
}

}  // namespace frontend
