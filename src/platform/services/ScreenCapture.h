#pragma once

#include <filesystem>

namespace platform {

/// Saves what the screen shows to a PNG file. The frontend implements it, since it
/// holds the pixels; it may finish the capture after the frame has been drawn.
class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;
    /// Writes the screen to `file` (its folder must exist), replacing an older file.
    /// False, with an error logged, when it fails.
    virtual bool CaptureToFile(const std::filesystem::path& file) = 0;
};

}  // namespace platform
