#pragma once

#include <cstddef>

#include <GLES3/gl3.h>

namespace frontend {

/// Uploads `bytes` of `data` to the start of the array buffer bound now, growing
/// its storage (to at least double) when it is too small; `capacity` tracks that
/// storage across frames, so a steady frame reallocates nothing.
void StreamToBoundArrayBuffer(const void* data, std::size_t bytes, std::size_t& capacity);

}  // namespace frontend
