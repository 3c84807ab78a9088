#pragma once

/// CRASHROADS_INVARIANT(condition, what): in builds with asserts on (all but release),
/// a broken invariant stops the program at once with `what`, the condition and where
/// it was checked; in release builds it costs nothing. For rules the game's own code
/// keeps, never for faults of content or input, which get an error line instead.
#ifdef NDEBUG
// Unevaluated, so what is worked out only for the check is still used.
#define CRASHROADS_INVARIANT(condition, what) static_cast<void>(sizeof((condition) ? 1 : 0) + sizeof(what))
#else
#define CRASHROADS_INVARIANT(condition, what) \
    ((condition) ? static_cast<void>(0) : ::platform::InvariantBroken(#condition, what, __FILE__, __LINE__))
#endif

namespace platform {

/// On in Debug builds only (CRASHROADS_DEEP_CHECKS): checks that walk a whole scene, or
/// work a cached value out afresh, as frames end. Too slow for the benchmarks and
/// the level checker, so the default build, which keeps the cheap checks, leaves them out.
#ifdef CRASHROADS_DEEP_CHECKS
inline constexpr bool kDeepChecks = true;
#else
inline constexpr bool kDeepChecks = false;
#endif

/// Prints the broken invariant to stderr and aborts.
[[noreturn]] void InvariantBroken(const char* condition, const char* what, const char* file, int line);

}  // namespace platform
