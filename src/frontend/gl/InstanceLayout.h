#pragma once

#include <cstddef>

namespace frontend {

/// What one instance of an instanced draw carries, in floats, in this order: the model
/// matrix (four columns), the normal matrix (three columns), the tint (RGBA).
struct InstanceLayout {
    static constexpr std::size_t model = 0;
    static constexpr std::size_t normalMatrix = model + 16;
    static constexpr std::size_t tint = normalMatrix + 9;
    static constexpr std::size_t floats = tint + 4;
    static constexpr std::size_t bytes = floats * sizeof(float);
};

}  // namespace frontend
