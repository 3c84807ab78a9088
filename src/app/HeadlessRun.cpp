/*
 * Plays a scene for a fixed number of frames without a window and turns the outcome into an exit
 * code. RunHeadless settles the scene, resets global state, prepares data folder, quality and
 * taps, then lets the chosen mode build the scene and observe every frame. Log entries go to
 * whichever mode is current at that moment. The order of the local variables matters, because they
 * are destroyed in reverse.
 */
#include "app/HeadlessRun.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/CrashLevelMode.h"
#include "app/DrivingMode.h"
#include "app/HeadlessMode.h"
#include "app/HeadlessScope.h"
#include "app/SceneSetup.h"
#include "dev/TapScript.h"
#include "frontend/window/UiClickRouter.h"
#include "game/GameTypes.h"
#include "game/flow/SettingsPanel.h"
#include "game/shader/MaterialQuality.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Printable.h"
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

// make is called just for the entry picked, so the other modes are never constructed. Lambdas
// without captures convert to these plain function pointers.
struct ModeChoice {
    bool (*chosen)(const Options&);
    std::unique_ptr<HeadlessMode> (*make)();
};

// The first whose flag is given plays; a scene file that turns out to hold the game
// hands over to the game's own mode once loaded (DrivingMode::Successor).
const ModeChoice kHeadlessModes[] = {
    {[](const Options& o) { return o.crashLevel; },
     []() -> std::unique_ptr<HeadlessMode> { return std::make_unique<CrashLevelMode>(); }},
    {[](const Options& o) { return o.roads; },
     []() -> std::unique_ptr<HeadlessMode> {
         return std::make_unique<DrivingMode>(DrivingMode::Source::BuiltInRoads);
     }},
    {[](const Options& o) { return !o.scene.empty(); },
     []() -> std::unique_ptr<HeadlessMode> { return std::make_unique<DrivingMode>(DrivingMode::Source::SceneFile); }},
};

/// With nothing else asked for, the game itself: the scene the content ships. False
/// (said on standard error) when there is nothing to play.
bool ChooseScene(Options& options) {
    // An explicit request is accepted unchecked; whether a named scene can be loaded shows later,
    // in the mode's Build.
    if (!options.scene.empty() || options.roads || options.crashLevel) return true;
    if (std::filesystem::is_regular_file(std::filesystem::path(options.content) / kGameScene)) {
        options.scene = kGameScene;
        return true;
    }
    std::error_code ec;
    const std::string folder = platform::Quoted(options.content, 300);
    // The overloads with an error code do not throw, so a folder that cannot be examined still
    // ends in a message.
    if (!std::filesystem::is_directory(options.content, ec))
        std::fprintf(stderr, "crashroads: the content folder %s %s\n", folder.c_str(),
                     std::filesystem::exists(options.content, ec) ? "is not a folder" : "does not exist");
    else
        std::fprintf(stderr, "crashroads: the content folder %s holds no %s; --scene names another scene\n",
                     folder.c_str(), kGameScene);
    return false;
}

/// The save store and analytics of a real run, kept where the next run finds them.
bool UseDataFolder(const Options& options) {
    // Without a data folder no file back ends are set and no log file is opened. Otherwise the
    // folder has to exist before either puts files in it.
    if (options.data.empty()) return true;
    platform::Application::SetDataFolder(options.data);
    if (!platform::Application::CreateFolder(options.data)) return false;
    platform::Services::UseFileBackends(options.data, options.collector);
    platform::Log::OpenFile(std::filesystem::path(options.data) / "crashroads.log");
    return true;
}

void PrintQuality() {
    // The string with the count is a temporary that lives until the whole printf call is done, so
    // its c_str() stays valid there.
    const bool low = MaterialQuality::current() == MaterialQuality::Level::Low;
    std::printf("quality: %s, from %s%s\n", MaterialQuality::Name(MaterialQuality::current()),
                SettingsPanel::qualityForRun ? "--quality" : "the settings",
                low ? (", " + std::to_string(MaterialQuality::lowCount()) + " materials set up for it").c_str() : "");
}

}  // namespace

int RunHeadless(const Options& given) {
    // A copy, because ChooseScene may fill in the scene and the context refers to these options
    // for the whole run.
    Options options = given;
    if (!ChooseScene(options)) return 1;
    // State from an earlier run in this process is reset first; the seed, services and quality are
    // then set on top of it.
    platform::Statics::ResetAll();
    platform::Random::InitState(options.seed);
    if (!UseDataFolder(options)) return 1;
    SceneSetup::UseQuality(options);
    auto taps = std::make_shared<dev::TapScript>();
    std::string error;
    // Taps are read before anything is loaded, so a malformed one ends the run early, with 2 where
    // a failed set-up gives 1.
    if (!taps->AddAll(options.taps, options.tapsFile, platform::Screen::width(), platform::Screen::height(), error)) {
        std::fprintf(stderr, "crashroads: %s\n", error.c_str());
        return 2;
    }

    platform::Scene scene;
    platform::Engine engine(scene);
    // Lives for the run: the scene's pictures and sounds are held by the database.
    platform::AssetDatabase assets(options.content);
    HeadlessContext run{options, scene, engine, assets, *taps};
    std::unique_ptr<HeadlessMode> mode;
    // ChooseScene made sure that one of the three conditions holds, so mode is set after this
    // loop. A new way to choose a scene needs an entry here too, or mode stays null.
    for (const ModeChoice& choice : kHeadlessModes)
        if (choice.chosen(options)) {
            mode = choice.make();
            break;
        }
    HeadlessScope scope;
    // The sink refers to the variable mode, so after a hand-over entries reach the new mode. As
    // scope is declared after mode, it restores the old sink while mode still exists. Setting it
    // before Build lets the messages of loading through.
    scope.SetSink([&mode](const platform::LogEntry& entry) { mode->Write(entry); });
    // Bodies are copied from templates, which needs the game's types declared.
    RegisterGameTypes(platform::TypeRegistry::Global());
    if (!mode->Build(run)) return mode->exitCode();
    // One hand-over at most: the new mode is not asked for a successor. The move destroys the
    // first mode, so nothing it put in the scene may refer back to it.
    if (std::unique_ptr<HeadlessMode> next = mode->Successor(run)) {
        mode = std::move(next);
        if (!mode->Build(run)) return mode->exitCode();
    }

    scope.SetInput(taps);
    FrameTap frameTap;
    frontend::UiClickRouter router;
    // Runs when the engine polls input. The button's name is copied at once, so no pointer to the
    // button is kept past the call.
    engine.pollInput = [&] {
        const platform::Button* button = router.Route(scene);
        frameTap.clicked = button ? ", clicks " + button->node().name : std::string();
        frameTap.tapped = platform::Input::PointerPressed();
    };
    for (int i = 0; i < options.frames; ++i) {
        engine.Frame(options.frameTime);
        // No picture, but the materials are those a window would draw.
        MaterialQuality::Prepare();
        // In frames without a tap the older text stays in place; the modes read it only when
        // tapped is set.
        if (frameTap.tapped) frameTap.tap = taps->lastTapDescription;
        mode->Observe(run, frameTap);
    }
    if (options.verbose) PrintQuality();
    std::printf("headless: frames=%d time=%.2fs seed=%llu nodes=%zu components=%zu routines=%zu\n",
                platform::Time::frameCount(), platform::Time::unscaledTimeAsDouble(),
                static_cast<unsigned long long>(options.seed), scene.roots().size(), scene.liveComponentCount(),
                platform::Routines::RunningCount());
    mode->Summary(run);
    platform::Services::FlushAnalytics(3.0);
    // A run that played to its end still fails when missedCars is above 0, so a script can tell
    // that its taps did not go as written.
    return taps->missedCars > 0 ? 1 : 0;
}

}  // namespace app
