#include "app/HeadlessRun.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/CarSummary.h"
#include "app/CrashScene.h"
#include "app/DrivingReport.h"
#include "app/GameRun.h"
#include "app/Printable.h"
#include "app/RoadScene.h"
#include "app/SceneSetup.h"
#include "app/TapScript.h"
#include "frontend/window/UiClickRouter.h"
#include "game/GameTypes.h"
#include "game/flow/SettingsPanel.h"
#include "game/shader/MaterialQuality.h"
#include "game/vehicles/TrafficController.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Statics.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/routine/Routine.h"
#include "platform/services/Application.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"

namespace app {

namespace {

/// Errors and warnings (a damaged saved value, say) reach the terminal in every mode.
bool Serious(platform::LogLevel level) { return level >= platform::LogLevel::Warning; }
std::string Prefix(platform::LogLevel level) {
    return level == platform::LogLevel::Error ? "error: " : level == platform::LogLevel::Warning ? "warning: " : "";
}

bool ReadTaps(const Options& options, TapScript& script) {
    std::string error;
    const int width = platform::Screen::width(), height = platform::Screen::height();
    if (script.AddAll(options.taps, options.tapsFile, width, height, error)) return true;
    std::fprintf(stderr, "crashroads: %s\n", error.c_str());
    return false;
}

}  // namespace

int RunHeadless(const Options& given) {
    // With nothing else asked for, the game itself: the scene the content ships.
    Options options = given;
    if (options.scene.empty() && !options.roads && !options.crashLevel &&
        std::filesystem::is_regular_file(std::filesystem::path(options.content) / kGameScene))
        options.scene = kGameScene;
    if (options.scene.empty() && !options.roads && !options.crashLevel) {
        std::error_code ec;
        const std::string folder = Quoted(options.content, 300);
        if (!std::filesystem::is_directory(options.content, ec))
            std::fprintf(stderr, "crashroads: the content folder %s %s\n", folder.c_str(),
                         std::filesystem::exists(options.content, ec) ? "is not a folder" : "does not exist");
        else
            std::fprintf(stderr, "crashroads: the content folder %s holds no %s; --scene names another scene\n",
                         folder.c_str(), kGameScene);
        return 1;
    }
    platform::Statics::ResetAll();
    platform::Random::InitState(options.seed);
    if (!options.data.empty()) {
        // The save store and analytics of a real run, kept where the next run finds them.
        platform::Application::SetDataFolder(options.data);
        if (!platform::Application::CreateFolder(options.data)) return 1;
        platform::Services::UseFileBackends(options.data, options.collector);
        platform::Log::OpenFile(std::filesystem::path(options.data) / "crashroads.log");
    }
    SceneSetup::UseQuality(options);
    auto script = std::make_shared<TapScript>();
    if (!ReadTaps(options, *script)) return 2;
    if (options.crashLevel && script->empty())
        for (const std::string& text : CrashScene::DefaultTaps()) {
            TapScript::Tap tap;
            std::string error;
            if (TapScript::Parse(text, tap, error)) script->Add(tap);
        }

    platform::Scene scene;
    platform::Engine engine(scene);
    DrivingReport report(stdout);
    const bool driving = options.roads || !options.scene.empty();
    // The game's own lines ("Trigger", "TriggerBehindCar") go into the report with their car.
    platform::Log::Sink previous;
    if (options.crashLevel)
        previous = platform::Log::SetSink([](const platform::LogEntry& entry) {
            // The crash level reports crashes and errors; the chain's lines stay quiet.
            if (!Serious(entry.level) && entry.message != "CRASH") return;
            std::string line = Prefix(entry.level) + entry.message;
            if (const auto* component = dynamic_cast<const platform::Component*>(entry.context))
                line += " (" + component->node().name + ")";
            // Errors and warnings go to standard error, where a script running the game looks for them.
            const bool error = Serious(entry.level);
            if (error) std::fflush(stdout);
            std::fprintf(error ? stderr : stdout, "t=%.2f %s\n", static_cast<double>(platform::Time::time()),
                         line.c_str());
        });
    else if (driving)
        previous = platform::Log::SetSink([&report](const platform::LogEntry& entry) {
            std::string line = (Serious(entry.level) ? Prefix(entry.level) : "log: ") + entry.message;
            if (const auto* component = dynamic_cast<const platform::Component*>(entry.context))
                line += " (" + component->node().name + ")";
            if (Serious(entry.level)) {
                // Errors go to standard error, where a script running the game looks for them.
                std::fflush(stdout);
                std::fprintf(stderr, "frame %4d t=%6.3f  %s\n", platform::Time::frameCount(),
                             platform::Time::timeAsDouble(), line.c_str());
            } else {
                report.Note(line);
            }
        });
    // Bodies are copied from templates, which needs the game's types declared.
    RegisterGameTypes(platform::TypeRegistry::Global());
    RoadScene roads;
    if (options.roads) roads.Build(scene);
    CrashScene crashLevel;
    if (options.crashLevel) crashLevel.Build(scene);
    // Lives for the run: the scene's pictures and sounds are held by the database.
    platform::AssetDatabase assets(options.content);
    if (!options.scene.empty()) {
        // The loader has logged what is wrong with the file.
        if (!assets.Instantiate(options.scene, scene)) {
            platform::Log::SetSink(previous);
            return 1;
        }
        // A road network file holds no game flow: add what scripted taps need.
        if (!scene.FindFirstObjectOfType<TrafficController>()) RoadScene::AddPlayObjects(scene);
    }
    // A game scene prints the game's own course instead of every car's doings.
    GameRun game;
    const bool playing = !options.scene.empty() && game.Attach(scene);
    if (playing && options.level >= game.LevelCount()) {
        std::fprintf(stderr, "crashroads: --level %d: the scene has %d levels (0 to %d)\n", options.level,
                     game.LevelCount(), game.LevelCount() - 1);
        platform::Log::SetSink(previous);
        platform::Routines::Clear();
        return 2;
    }
    if (playing)
        platform::Log::SetSink([](const platform::LogEntry& entry) {
            // Crashes, errors and the tutorials' course.
            const bool tutorial =
                entry.message.rfind("CarTutorial: ", 0) == 0 || entry.message.rfind("Tutorial text: ", 0) == 0;
            if (!Serious(entry.level) && entry.message != "CRASH" && !tutorial) return;
            std::string line = Prefix(entry.level) + entry.message;
            if (const auto* component = dynamic_cast<const platform::Component*>(entry.context))
                line += " (" + component->node().name + ")";
            const bool error = Serious(entry.level);
            if (error) std::fflush(stdout);
            std::fprintf(error ? stderr : stdout, "t=%.2f %s\n", platform::Time::unscaledTimeAsDouble(), line.c_str());
        });

    platform::Input::SetSource(script);
    bool tapped = false;
    std::string clicked;
    frontend::UiClickRouter router;
    engine.pollInput = [&] {
        const platform::Button* button = router.Route(scene);
        clicked = button ? ", clicks " + button->node().name : std::string();
        tapped = platform::Input::PointerPressed();
    };
    for (int i = 0; i < options.frames; ++i) {
        engine.Frame(options.frameTime);
        // No picture, but the materials are those a window would draw.
        MaterialQuality::Prepare();
        if (playing) {
            if (tapped)
                std::printf("t=%.2f tap %s%s\n", platform::Time::unscaledTimeAsDouble(),
                            script->lastTapDescription.c_str(), clicked.c_str());
            game.Observe(stdout, options.level, script->pending());
            // Scripted taps keep to the player's clock: the replay's time is not theirs.
            script->timeOffset += game.RunUndo(stdout, engine, options.frameTime);
        } else if (options.crashLevel) {
            if (tapped) std::printf("t=%.2f tap %s\n", platform::Time::unscaledTimeAsDouble(), script->lastTapDescription.c_str());
            crashLevel.Observe(stdout);
        } else if (driving) {
            if (tapped) report.Note("tap " + script->lastTapDescription);
            report.Frame(scene);
        }
    }
    if (driving || options.crashLevel) platform::Log::SetSink(previous);
    if (options.verbose) {
        const bool low = MaterialQuality::current() == MaterialQuality::Level::Low;
        std::printf("quality: %s, from %s%s\n", MaterialQuality::Name(MaterialQuality::current()),
                    SettingsPanel::qualityForRun ? "--quality" : "the settings",
                    low ? (", " + std::to_string(MaterialQuality::lowCount()) + " materials set up for it").c_str() : "");
    }
    std::printf("headless: frames=%d time=%.2fs seed=%llu nodes=%zu components=%zu routines=%zu\n",
                platform::Time::frameCount(), platform::Time::unscaledTimeAsDouble(),
                static_cast<unsigned long long>(options.seed), scene.roots().size(), scene.liveComponentCount(),
                platform::Routines::RunningCount());
    if (options.crashLevel) crashLevel.PrintSummary(stdout);
    if (!playing)
        for (const std::string& line : CarSummary(scene)) std::printf("%s\n", line.c_str());
    const int missed = script->missedCars;
    platform::Services::FlushAnalytics(3.0);
    platform::Input::Reset();
    // Routines still waiting (a level's spawn loop) hold their frames until ended.
    platform::Routines::Clear();
    return missed > 0 ? 1 : 0;
}

}  // namespace app
