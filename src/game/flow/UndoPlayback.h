#pragma once

#include <functional>

#include "game/flow/LevelUndo.h"

class CarWithAI;
class LevelContent;

/// Takes back the last move by playing the level again: keeps the level's moves
/// (LevelUndo), the undo the player bought in this frame, and plays the replay
/// between frames with the player's input, the sound and any pause held off.
class UndoPlayback {
public:
    /// A fresh attempt of a level: its start is remembered, the moves and any
    /// requested undo forgotten.
    void BeginLevel();
    void Request() { requested = true; }
    bool IsRequested() const { return requested; }
    /// The request, once: false when none was made.
    bool TakeRequest();

    /// Plays the level again from its start with every tap but the last, up to the
    /// frame before it: `restart` makes the level afresh, then `runFrame` runs frames
    /// of `frameTime` seconds while `goesOn` holds. The camera keeps the view the
    /// player has now.
    void Play(const std::function<void()>& restart, const std::function<bool()>& goesOn,
              const std::function<void(float)>& runFrame, float frameTime);

    /// A tap on `car` was accepted; `replayable` is false for one the replay cannot repeat.
    void Record(const LevelContent* level, const CarWithAI& car, bool replayable);
    /// While replaying: the car whose recorded tap falls in this frame.
    CarWithAI* DueCar(const LevelContent* level);
    bool IsReplaying() const { return undo.IsReplaying(); }
    bool HasMoves() const { return undo.HasMoves(); }
    /// Undos played in this run of the game.
    int Count() const { return count; }

private:
    LevelUndo undo;
    bool requested = false;
    int count = 0;
};
