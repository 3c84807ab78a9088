#include "platform/content/JsonText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

// Whole numbers print without a fraction, as hand-written content has them.
bool AsWhole(double value, std::int64_t& out) {
    if (!std::isfinite(value) || std::fabs(value) >= 1e15 || value != std::trunc(value)) return false;
    out = static_cast<std::int64_t>(value);
    return true;
}

}  // namespace

Json FloatToJson(float value) {
    std::int64_t whole = 0;
    if (AsWhole(value, whole)) return whole;
    // No float to_chars in every standard library we build with: find the
    // shortest %g precision that reads back as the same float.
    char text[32];
    for (int precision = 6; precision <= 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) return std::strtod(text, nullptr);
    }
    return static_cast<double>(value);
}

Json DoubleToJson(double value) {
    std::int64_t whole = 0;
    if (AsWhole(value, whole)) return whole;
    return value;
}

}  // namespace platform
