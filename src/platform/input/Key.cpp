/*
 * Translates between keys and their names through one table indexed by enum value.
 */
#include "platform/input/Key.h"

namespace platform {

namespace {
// Entries must follow the order of Key, because KeyName indexes with the enum value and
// KeyFromName casts the index back: index 36 is "Escape" both ways.
constexpr const char* names[keyCount] = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Escape", "F12"};

// Folds ASCII letters only, whatever the locale, so "escape" matches "Escape".
bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}
}  // namespace

const char* KeyName(Key key) {
    const int index = static_cast<int>(key);
    return index >= 0 && index < keyCount ? names[index] : "?";
}

std::optional<Key> KeyFromName(std::string_view name) {
    for (int i = 0; i < keyCount; ++i)
        if (EqualNoCase(name, names[i])) return static_cast<Key>(i);
    return std::nullopt;
}

}  // namespace platform
