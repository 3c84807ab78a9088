/*
 * Hands the in-memory frame to PngWriter and counts the capture once the file is written.
 */
#include "platform/services/PixelBufferCapture.h"

#include "platform/core/Log.h"
#include "platform/services/PngWriter.h"

namespace platform {

bool PixelBufferCapture::CaptureToFile(const std::filesystem::path& file) {
    if (width <= 0 || height <= 0) {
        Log::Error("Cannot capture the screen to " + file.string() + ": no frame has been drawn");
        return false;
    }
    // `true` says the rows run bottom-up; PngWriter logs its own failures.
    if (!PngWriter::Write(file, width, height, pixels, true)) return false;
    ++captures;
    return true;
}

}  // namespace platform
