#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

/// The names of one enum's values, declared once with TypeRegistry::Enum.
class EnumInfo {
public:
    std::string name;
    std::vector<std::pair<std::string, std::int64_t>> values;
    /// Bit flags: values may be joined (TypeRegistry::Flags).
    bool flags = false;

    /// Name of `value`, or null when the enum declares no such value.
    const std::string* NameOf(std::int64_t value) const {
        for (auto& [n, v] : values)
            if (v == value) return &n;
        return nullptr;
    }
    bool ValueOf(std::string_view valueName, std::int64_t& out) const {
        for (auto& [n, v] : values)
            if (n == valueName) {
                out = v;
                return true;
            }
        return false;
    }
};

}  // namespace platform
