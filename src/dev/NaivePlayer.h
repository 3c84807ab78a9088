#pragma once

#include <cstdint>
#include <vector>

#include "dev/TapScript.h"
#include "platform/input/InputSource.h"

namespace dev {

/// A player who makes no plan: a while after the level starts, and again a while after
/// each tap (0.8 to 2.5 s, drawn uniformly), it taps a car in view picked uniformly at
/// random among those a tap still moves or stops, until the moves are spent. The level
/// checker plays it many times per level to measure how much of a level falls to unaimed
/// taps; a level it wins often is easy whatever the search finds.
class NaivePlayer : public platform::InputSource {
public:
    static constexpr double kShortestWait = 0.8;
    static constexpr double kLongestWait = 2.5;

    /// The same seed taps the same way on the same level.
    explicit NaivePlayer(std::uint64_t seed);

    /// The real time at which the level started; the player waits until it is set.
    void StartLevel(double now);
    /// The taps made in this level, in the replay's form (level time, screen point).
    const std::vector<TapScript::Tap>& taps() const { return made; }

    void Poll(platform::InputEvents& events) override;

private:
    /// Uniform in [0, 1), from a generator of its own: the game's random source stays the
    /// game's, so a tap never shifts what spawns.
    double Uniform();
    double Wait() { return kShortestWait + (kLongestWait - kShortestWait) * Uniform(); }

    std::uint64_t state;
    bool playing = false;
    double levelStart = 0;
    double nextTap = 0;
    std::vector<TapScript::Tap> made;
};

}  // namespace dev
