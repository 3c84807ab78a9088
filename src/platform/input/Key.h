#pragma once

#include <optional>
#include <string_view>

namespace platform {

/// The keys the game reads.
enum class Key {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Escape,
    F12,
};
inline constexpr int keyCount = static_cast<int>(Key::F12) + 1;

/// "A".."Z", "0".."9", "Escape", "F12".
const char* KeyName(Key key);
/// The key of a name as KeyName gives it (letters in either case); none for others.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace platform
