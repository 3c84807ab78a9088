#pragma once

#include <cstddef>
#include <cstdint>

/// A way out of a road slot. The value is also the index of that way's road, next
/// slot and arrow in every three-entry array of the road network and the car body.
enum class Direction : std::int32_t {
    FORWARD = 0,
    RIGHT = 1,
    LEFT = 2,
};

/// The array index that belongs to `direction`.
constexpr std::size_t DirectionIndex(Direction direction) { return static_cast<std::size_t>(direction); }
