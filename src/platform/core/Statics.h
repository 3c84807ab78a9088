#pragma once

#include <functional>

namespace platform {

/// Registry of resets for static state (flags, callback lists, Instance slots), so
/// that each test and each new game starts clean. Register once, at static
/// initialisation, with a StaticReset object next to the state it resets.
class Statics {
public:
    static void Register(std::function<void()> reset);
    /// Runs every registered reset, in registration order.
    static void ResetAll();
};

/// Registers a reset at static initialisation: `static StaticReset reset([] { x = 0; });`
struct StaticReset {
    explicit StaticReset(std::function<void()> reset) { Statics::Register(std::move(reset)); }
};

}  // namespace platform
