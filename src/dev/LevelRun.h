#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "frontend/window/UiClickRouter.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/DefaultContentFolder.h"
#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

namespace platform {
class InputSource;
}

class UIManager;

namespace dev {

/// One level of a game scene played headless from a fresh start (clean statics, seeded
/// random source, in-memory save store), with taps from any input source. The bot, the
/// replays and the level checker's children all play through it, so a schedule found by
/// the checker replays to the same frame.
class LevelRun {
public:
    struct Setup {
        std::string content = platform::DefaultContentFolder();
        std::string scene;
        /// Index of the level in the catalogue, from 0.
        int level = 0;
        std::uint64_t seed = 1;
        float frameTime = 1.0f / 60.0f;
        /// The data folder of the save store and analytics; empty: in memory.
        std::string data;
        /// The analytics collector (with a data folder); empty: the stored one, else none.
        std::string collector;
    };

    /// How the level went; `ended` false when the time limit came first.
    struct Result {
        bool ended = false;
        bool won = false;
        bool timedOut = false;
        int moveBudget = 0;
        int movesUsed = 0;
        int crashes = 0;
        int target = 0;
        /// Seconds of real time from the level's start to its end (or to the limit).
        double time = 0;
    };

    LevelRun();
    ~LevelRun();
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    /// Loads the scene; false with `error` set when it is not a game scene with the level.
    bool Load(const Setup& setup, std::string& error);
    /// Levels in the loaded scene's catalogue.
    int LevelCount() const;
    /// The catalogue's difficulty label of a level index ("EASY", "HARD", ...).
    std::string DifficultyName(int level) const;
    /// The name of the environment a level is played in ("City", ...); empty when unknown.
    std::string EnvironmentName(int level) const;

    /// Opens the menu, starts the level and runs frames until it ends or `maxSeconds` of
    /// level time have passed. `onStart` gets the real time of the level's start before
    /// the first frame of play; `afterFrame` gets the level time after every frame and may
    /// end the run early by returning false.
    Result Play(platform::InputSource& input, double maxSeconds, const std::function<void(double)>& onStart,
                const std::function<bool(double)>& afterFrame);

    /// "win, moves 1/2, crashes 1/1, time 1.22 s" (or "loss ..." or "no end ...").
    static std::string Describe(const Result& result);

    platform::Scene& scene() { return world; }
    UIManager* flow() const;
    float frameTime() const { return setup.frameTime; }

    /// The level's state now, `levelTime` seconds after its start.
    Result Snapshot(double levelTime) const;
    /// One frame of the game at the run's frame time.
    void Frame() { engine.Frame(setup.frameTime); }

private:
    Setup setup;
    // Outlives the scene: levels are read on first use through it, sharing its assets.
    std::unique_ptr<platform::AssetDatabase> assets;
    platform::Scene world;
    platform::Engine engine{world};
    platform::Ref<UIManager> controller;
    frontend::UiClickRouter router;
    platform::Log::Sink previousSink;
};

}  // namespace dev
