#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "dev/Bot.h"
#include "dev/PlayerDice.h"
#include "dev/TapScript.h"
#include "platform/core/Ref.h"
#include "platform/input/InputSource.h"

class CarWithAI;

namespace dev {

/// The level checker's panel of simulated players beside the naive one, each a way a
/// person might play without a plan. They see what a person sees (the cars in the play
/// area between the interface's bars) and tap screen points through the input path:
/// - random points: a random point of the play area every 1 to 2 s (a miss costs no move)
///   for a minute; beside a tutorial's hand it taps the hand after two misses;
/// - eager: a random car in view as soon as one shows and a finger can (0.25 s after a tap);
/// - patient: watches 15 to 25 s, then taps random cars in view every 0.8 to 2.5 s;
/// - junction reader: brakes a moving car that leads a line (the most cars behind it within
///   8 units each), else taps a standing car when a moving car on a crossing road closes in
///   on it (within 12 units); with nothing to read for 10 s it taps a random car in view.
/// Every model but random points taps the car a tutorial's hand points at, when its pace
/// lets it, as anyone who taps cars would.
class PanelPlayer : public platform::InputSource {
public:
    enum class Model { RandomPoints, Eager, Patient, JunctionReader };
    static constexpr Model kModels[] = {Model::RandomPoints, Model::Eager, Model::Patient, Model::JunctionReader};
    /// "random points", "eager", "patient", "junction reader".
    static const char* Name(Model model);
    /// One word for logs: "random", "eager", "patient", "reader".
    static const char* Key(Model model);
    /// Seconds of level time after which the model taps no more on a level of `budget` moves.
    static double LastTap(Model model, int budget);

    static constexpr double kRandomShortest = 1.0, kRandomLongest = 2.0, kRandomPlay = 60;
    static constexpr double kEagerReflex = 0.25;
    static constexpr double kPatientShortest = 15, kPatientLongest = 25;
    static constexpr double kShortestWait = 0.8, kLongestWait = 2.5;
    static constexpr float kReaderReach = 12;
    /// Most distance from a car to the one it follows, along and across its lane.
    static constexpr float kReaderFollow = 8, kReaderLane = 1.5f;
    static constexpr double kReaderSettle = 0.5, kReaderBored = 10;
    /// Seconds the reader watches what a read tap does before it reads again.
    static constexpr double kReaderWatch = 2;

    /// The same model and seed tap the same way on the same level.
    PanelPlayer(Model model, std::uint64_t seed);

    /// The real time at which the level started; the player waits until it is set.
    void StartLevel(double now);
    /// The taps made in this level, in the replay's form (level time, screen point).
    const std::vector<TapScript::Tap>& taps() const { return made; }

    void Poll(platform::InputEvents& events) override;

private:
    /// The screen point to tap now, if the model taps now.
    bool Choose(double now, glm::vec2& point);
    bool ReadJunctions(glm::vec2& point);
    /// Cars in a line behind `lead`, each close behind the one before, in its lane.
    static int CarsBehind(const CarWithAI& lead, const std::vector<Bot::Candidate>& cars);
    void Remember();

    Model model;
    PlayerDice dice;
    bool playing = false;
    double levelStart = 0;
    double nextTap = 0;
    double lastTap = 0;
    /// Random points' taps beside a tutorial's hand since it last tapped the hand.
    int tutorialMisses = 0;
    /// Where each car stood in the frame before, to tell a car closing in from one leaving.
    std::vector<std::pair<platform::Ref<CarWithAI>, glm::vec3>> before;
    std::vector<TapScript::Tap> made;
};

}  // namespace dev
