#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace platform {

/// JSON being written: it keeps the order of keys, so that saved files read in a
/// fixed order (name first, children last; fields in declaration order).
/// Reading goes through the faster JsonDocument.
using Json = nlohmann::ordered_json;

/// The JSON number that prints as the shortest decimal reading back as `value`
/// (0.1f is written as 0.1, not 0.100000001); whole values become integers.
Json FloatToJson(float value);
Json DoubleToJson(double value);

}  // namespace platform
