#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/core/Random.h"

class CarWithAI;
class LevelContent;

/// What taking back a move needs: how the level being played started (the random
/// source, the phase of the fixed steps, the game time) and every accepted tap since,
/// by car. An undo plays the level again from that start with the same taps but the
/// last one, up to the frame before it; a game run with a fixed frame time repeats
/// itself, so the level comes back as it was just before that tap.
class LevelUndo {
public:
    /// One accepted tap: seconds of game time after the level's start, and the car's
    /// place among the level's cars at that moment.
    struct Move {
        double time = 0;
        std::int32_t car = -1;
    };

    /// A fresh level starts now: remembers its start and forgets the taps.
    void BeginLevel();
    /// The same start again for a replay: the random source, the fixed-step phase and
    /// the time of the last car tap are put back, the start moves to now, and every
    /// tap but the last is queued.
    /// Returns the time after the start at which the last tap was made.
    double BeginReplay();
    /// The replay has reached the frame before the taken-back tap.
    void EndReplay() { replaying = false; queue.clear(); }

    /// A tap on `car` was accepted (ignored during a replay, which makes its own).
    void Record(const LevelContent& level, const CarWithAI& car);
    /// During a replay, the car whose tap falls in this frame, or null.
    CarWithAI* DueCar(const LevelContent& level);

    /// This attempt cannot be played again alike (a tap made during the car tutorial,
    /// whose freezes wait on the player): no undo until the next level start.
    void Spoil() { spoiled = true; }
    bool HasMoves() const { return !moves.empty() && !spoiled; }
    bool IsReplaying() const { return replaying; }
    /// Seconds of game time since the level's start.
    double LevelTime() const;
    const std::vector<Move>& Moves() const { return moves; }

private:
    static std::vector<CarWithAI*> CarsOf(const LevelContent& level);

    platform::Random::State startRandom;
    double startFixedLag = 0;
    double startTime = 0;
    /// The last car tap before the start, as seconds before it (chains read it).
    double lastTapBeforeStart = 0;
    std::vector<Move> moves;
    std::deque<Move> queue;
    bool replaying = false;
    bool spoiled = false;
};
