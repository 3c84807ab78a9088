#pragma once

#include <cstddef>
#include <iterator>
#include <string>

#include "platform/math/Color.h"

// The interface's palette: night blue panels, warm yellow for what matters now,
// green for go, red for danger.
inline constexpr platform::Color kNight{0.08f, 0.11f, 0.22f, 1};
inline constexpr platform::Color kPanel{0.14f, 0.19f, 0.36f, 0.96f};
inline constexpr platform::Color kShade{0.02f, 0.03f, 0.08f, 0.72f};
inline constexpr platform::Color kYellow{1.0f, 0.78f, 0.12f, 1};
inline constexpr platform::Color kGreen{0.22f, 0.78f, 0.36f, 1};
inline constexpr platform::Color kRed{0.92f, 0.25f, 0.25f, 1};
inline constexpr platform::Color kBlue{0.22f, 0.52f, 0.95f, 1};
inline constexpr platform::Color kPurple{0.62f, 0.36f, 0.92f, 1};
inline constexpr platform::Color kOrange{1.0f, 0.55f, 0.15f, 1};
inline constexpr platform::Color kWhite{1, 1, 1, 1};
inline constexpr platform::Color kSoft{0.78f, 0.84f, 0.96f, 1};
inline constexpr platform::Color kClear{0, 0, 0, 0};

/// The name of skin `i`'s swatch picture, a rounded square in the body's paint.
inline std::string SkinPicture(std::size_t i) { return "Skin" + std::to_string(i); }
/// The swatch of a button with no skin yet ("Comming soon").
inline constexpr const char* kSoonPicture = "SkinSoon";
