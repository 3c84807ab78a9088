#pragma once

namespace platform {
class Engine;
}

/// After a frame of any run mode: performs an undo the player bought in it, by
/// playing the level again through `engine` in frames of `frameTime` seconds that
/// are not drawn. Returns the real time the replay took (0 when there was none).
double RunPendingUndo(platform::Engine& engine, float frameTime);
