#pragma once

namespace Tarnwell {

/// How a widget is placed: WhilePos by its position on the screen (pixels, z 0),
/// WhileAnchor by its anchored position inside its parent (canvas units).
enum class MovementType : int { WhilePos = 0, WhileAnchor = 1 };

}  // namespace Tarnwell
