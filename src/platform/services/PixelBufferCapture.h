#pragma once

#include <cstdint>
#include <vector>

#include "platform/services/ScreenCapture.h"

namespace platform {

/// Screen capture of a frame held in memory: tests set the pixels, and headless runs
/// without a renderer have none (a capture then fails with an error).
class PixelBufferCapture : public ScreenCapture {
public:
    bool CaptureToFile(const std::filesystem::path& file) override;

    int width = 0;
    int height = 0;
    /// RGBA, rows from the bottom as a GL read-back gives them.
    std::vector<std::uint8_t> pixels;
    int captures = 0;  // successful ones
};

}  // namespace platform
