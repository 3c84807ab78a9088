/*
 * Records the accepted taps of a level and feeds them back, all but the last, when the level is
 * replayed for an undo. BeginLevel and BeginReplay bracket the same start state, Record fills the
 * list in play, and DueCar empties the queue during a replay.
 */
#include "game/flow/LevelUndo.h"

#include <algorithm>

#include "game/levels/LevelContent.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"

void LevelUndo::BeginLevel() {
    startRandom = platform::Random::GetState();
    startFixedLag = platform::Time::fixedStepLag();
    startTime = platform::Time::timeAsDouble();
    // Kept as a gap, since a replay starts at a later time. A start at 100 with a tap at 98.5
    // gives 1.5; a replay from 130 then sets 128.5.
    lastTapBeforeStart = startTime - static_cast<double>(CarWithAI::lastTapTime);
    moves.clear();
    queue.clear();
    replaying = false;
    spoiled = false;
}

double LevelUndo::BeginReplay() {
    platform::Random::SetState(startRandom);
    platform::Time::SetFixedStepLag(startFixedLag);
    startTime = platform::Time::timeAsDouble();
    CarWithAI::lastTapTime = static_cast<float>(startTime - lastTapBeforeStart);
    const double lastTime = moves.empty() ? 0 : moves.back().time;
    if (!moves.empty()) moves.pop_back();
    // The shortened list stays in moves, so a further undo takes back the tap before.
    queue.assign(moves.begin(), moves.end());
    replaying = true;
    return lastTime;
}

double LevelUndo::LevelTime() const { return platform::Time::timeAsDouble() - startTime; }

std::vector<CarWithAI*> LevelUndo::CarsOf(const LevelContent& level) {
    return level.node().GetComponentsInChildren<CarWithAI>();
}

void LevelUndo::Record(const LevelContent& level, const CarWithAI& car) {
    if (replaying) return;
    const std::vector<CarWithAI*> cars = CarsOf(level);
    // The place is stored, not the pointer, because a replay creates the cars anew.
    const auto at = std::find(cars.begin(), cars.end(), &car);
    if (at == cars.end()) return;
    moves.push_back({LevelTime(), static_cast<std::int32_t>(at - cars.begin())});
}

CarWithAI* LevelUndo::DueCar(const LevelContent& level) {
    // Due in the frame whose time is nearest the recorded one.
    if (!replaying || queue.empty() || LevelTime() < queue.front().time - 0.5 * platform::Time::deltaTime()) return nullptr;
    const Move move = queue.front();
    queue.pop_front();
    const std::vector<CarWithAI*> cars = CarsOf(level);
    return move.car >= 0 && static_cast<std::size_t>(move.car) < cars.size() ? cars[static_cast<std::size_t>(move.car)]
                                                                            : nullptr;
}
