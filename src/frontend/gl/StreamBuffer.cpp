/*
 * Keeps one growing vertex store: a needed reallocation discards the old contents, then the new
 * bytes overwrite the front; zero bytes upload nothing.
 */
#include "frontend/gl/StreamBuffer.h"

#include <algorithm>

namespace frontend {

void StreamToBoundArrayBuffer(const void* data, std::size_t bytes, std::size_t& capacity) {
    if (bytes > capacity) {
        capacity = std::max(bytes, capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace frontend
