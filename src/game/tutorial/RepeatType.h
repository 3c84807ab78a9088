#pragma once

namespace Tarnwell {

/// How a hand animation repeats: back and forth, or from its start again.
enum class RepeatType : int { PingPong = 0, Restart = 1 };

}  // namespace Tarnwell
