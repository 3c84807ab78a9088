#pragma once

#include <cstdio>
#include <string>

#include "platform/core/Ref.h"

namespace platform {
class Engine;
class Scene;
}

class LevelContent;
class UIManager;

namespace dev {

/// The headless game of a scene file that holds the game flow controller and its
/// catalogue: starts a level once the menu is open, collects the gold on the win
/// screen (as a player would press the button) unless scripted taps are still to
/// come (they press the buttons themselves), and prints each level's start, its
/// crashes, its end with the reason, the end screens and the gold paid.
class GameRun {
public:
    /// True when `scene` is a game scene (a UIManager with a level catalogue).
    bool Attach(platform::Scene& scene);
    /// After each frame. `level` is the index of the level to start first, -1 for the
    /// furthest reached; `tapsToCome`: scripted taps are still due.
    void Observe(std::FILE* out, int level, bool tapsToCome = false);
    /// After Observe: performs an undo bought in this frame (RunPendingUndo) and
    /// prints it, with the moves left and crashes before and after and the gold.
    /// Returns the real time the replay took (0 without an undo).
    double RunUndo(std::FILE* out, platform::Engine& engine, float frameTime);
    /// Levels in the scene's catalogue.
    int LevelCount() const;
    /// Level ends seen.
    int ends() const { return endCount; }

private:
    platform::Ref<UIManager> flow;
    platform::Ref<LevelContent> shown;
    bool started = false;
    bool ended = false;
    bool winShown = false;
    bool loseShown = false;
    int crashes = 0;
    int moves = 0;
    int endCount = 0;
    int gold = 0;
};

}  // namespace dev
