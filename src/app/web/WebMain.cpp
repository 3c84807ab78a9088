// The browser's crashroads: the game scene on the page's canvas, driven by the
// browser's animation frames. The page (web/index.html) mounts the save folder from
// IndexedDB and downloads the content before this runs. A level won in the page can be
// shared as a link that plays the same taps back (app/SolutionLink.h).
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "app/PendingUndo.h"
#include "app/SceneSetup.h"
#include "app/SolutionLink.h"
#include "app/web/SolutionTaps.h"
#include "frontend/audio/OpenAlAudioDevice.h"
#include "frontend/gl/FrameRenderer.h"
#include "frontend/gl/GlScreenCapture.h"
#include "frontend/web/PersistedStore.h"
#include "frontend/web/WebCanvas.h"
#include "frontend/web/WebHaptics.h"
#include "frontend/web/WebInput.h"
#include "game/economy/CurrencyData.h"
#include "game/flow/SettingsPanel.h"
#include "game/flow/UIManager.h"
#include "game/levels/LevelContent.h"
#include "game/levels/LevelListManager.h"
#include "game/shader/MaterialQuality.h"
#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/PortraitBox.h"
#include "platform/core/PresentationPace.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Statics.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/services/Application.h"
#include "platform/services/MemoryAnalyticsSdk.h"
#include "platform/services/MemoryKeyValueStore.h"
#include "platform/services/OverlayKeyValueStore.h"
#include "platform/services/QueuedAnalyticsSdk.h"
#include "platform/services/Services.h"
#include "platform/services/SqliteKeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace {

constexpr const char* canvasSelector = "#canvas";
/// The folder the page mounts from IndexedDB (web/crashroads-page.js).
constexpr const char* saveFolder = "/save/crashroads/data";
/// The game runs in fixed frames, as headless runs do, so a level's taps replay exactly.
constexpr double frameTime = 1.0 / 60.0;
/// At most this many game frames in one animation frame.
constexpr int mostFramesAtOnce = 4;
/// How long the end screen of a shared solution stays before the player's turn.
constexpr double playbackLinger = 2.5;

/// Everything the page's frames need; lives until the tab closes.
struct WebGame {
    std::unique_ptr<frontend::WebCanvas> canvas;
    std::unique_ptr<frontend::FrameRenderer> renderer;
    std::shared_ptr<platform::KeyValueStore> saved;
    std::shared_ptr<frontend::WebInput> pointer;
    std::unique_ptr<app::SceneSetup> setup;
    std::unique_ptr<platform::Scene> scene;
    std::unique_ptr<platform::Engine> engine;
    platform::PortraitBox box;
    int width = 0;
    int height = 0;
    double lastSeconds = 0;
    double owed = 0;  ///< real time not yet run as frames
    bool drawThisFrame = true;
    /// The level's frame at which the game waits (crashroads_hold_at); none when negative.
    int holdAt = -1;
    long frames = 0;  ///< game frames run
    long drawn = 0;   ///< frames drawn (at most one per animation frame)
    std::uint64_t seeds = 0;
    app::LevelClock clock;
    double levelStartTime = 0;  ///< real time at the level's start, as replays count
    app::SolutionRecorder recorder;
    /// The winning taps of the level just won, as the text of a link; empty otherwise.
    std::string offer;
    /// The shared solution being played back, if any.
    std::optional<app::SolutionLink> playback;
    double playbackEnded = -1;
    /// A finger is the page's main pointer: a phone or a tablet.
    bool touchDevice = false;
    /// The address's "?quality=high|low": the tab's quality until the player chooses one.
    std::optional<bool> addressQuality;
};

WebGame* game = nullptr;

bool Shown(const platform::Ref<platform::Node>& node) { return node && node->activeInHierarchy(); }

std::string ScreenOf(const UIManager* flow) {
    if (!flow) return "loading";
    if (flow->IsMenuActive()) return "menu";
    if (Shown(flow->WinScreen)) return "win";
    if (Shown(flow->LoseScreen)) return "lose";
    if (Shown(flow->GameScreen)) return "level";
    return "other";
}

void Notice(const std::string& text, bool lasting) {
    EM_ASM({ if (Module.crashroadsNotice) Module.crashroadsNotice(UTF8ToString($0), $1); }, text.c_str(),
           lasting ? 1 : 0);
}

std::uint64_t FreshSeed() {
    // SplitMix64 over the clock and a count, so two levels in one millisecond differ.
    std::uint64_t z = static_cast<std::uint64_t>(emscripten_get_now() * 1000.0) + 0x9e3779b97f4a7c15ULL * ++game->seeds;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

/// Each level starts its randomness from a seed of its own: a fresh one for the
/// player, the link's for a shared solution.
void OnLevelStarting(std::int32_t level) {
    const std::uint64_t seed = game->playback ? game->playback->seed : FreshSeed();
    platform::Random::InitState(seed);
    game->clock.Start();
    game->levelStartTime = platform::Time::unscaledTimeAsDouble();
    game->offer.clear();
    if (!game->playback) game->recorder.Start(level, seed);
}

void OnLevelEnd() {
    WebGame& g = *game;
    const UIManager* flow = g.setup ? g.setup->flow() : nullptr;
    // The menu's opening calls this too: only a level that ran has ended.
    if (!g.clock.running) return;
    const bool won = flow && UIManager::IsLevelEnded && flow->CrashCount >= flow->crashTarget;
    g.clock.Stop();
    if (g.playback) return;  // its end screen is shown a while first (Frame)
    if (won && g.recorder.recording && !g.recorder.link.taps.empty()) g.offer = g.recorder.link.Text();
    g.recorder.Drop();
}

/// Builds the game scene afresh: the player's game on the saved progress, or a shared
/// solution's level on a copy of it that keeps nothing.
bool StartScene(std::optional<app::SolutionLink> solution, int level) {
    WebGame& g = *game;
    // The player switched the quality in the settings: the address no longer decides.
    if (g.scene && !SettingsPanel::qualityForRun) g.addressQuality.reset();
    g.engine.reset();
    g.scene.reset();
    g.setup.reset();
    platform::Statics::ResetAll();
    // Phones draw smoothly and spare the battery at low quality; desktop browsers get high.
    SettingsPanel::defaultQuality = g.touchDevice ? MaterialQuality::Level::Low : MaterialQuality::Level::High;
    g.playback = std::move(solution);
    g.playbackEnded = -1;
    g.clock.Stop();
    g.recorder.Drop();
    g.offer.clear();
    if (g.playback) {
        platform::Services::SetStore(std::make_shared<platform::OverlayKeyValueStore>(g.saved));
        platform::Services::SetAnalytics(std::make_shared<platform::MemoryAnalyticsSdk>());
    } else {
        platform::Services::SetStore(g.saved);
        // The page keeps its events in the local queue; it sends none yet.
        platform::Services::SetAnalytics(std::make_shared<platform::QueuedAnalyticsSdk>(saveFolder, "", nullptr));
    }
    platform::Services::SetHaptics(std::make_shared<frontend::WebHaptics>());
    platform::Services::SetScreenCapture(std::make_shared<frontend::GlScreenCapture>(*g.renderer));
    // A fresh pointer: touches made while a solution played are not the player's taps.
    platform::Input::SetSource(nullptr);
    g.pointer.reset();
    g.pointer = std::make_shared<frontend::WebInput>(canvasSelector);
    if (g.playback)
        platform::Input::SetSource(std::make_shared<app::SolutionInput>(*g.playback, g.clock));
    else
        platform::Input::SetSource(g.pointer);
    g.box = platform::PortraitBox::Fit(std::max(1, g.width), std::max(1, g.height));
    platform::Screen::SetSize(g.box.width, g.box.height);
    platform::Input::SetScreenBox(g.box);
    UIManager::OnLevelStarting.Add(OnLevelStarting);
    UIManager::OnLevelEnd.Add(OnLevelEnd);

    app::Options options;
    options.content = "/content";
    options.level = level;
    options.lowQuality = g.addressQuality;
    g.setup = std::make_unique<app::SceneSetup>();
    g.scene = std::make_unique<platform::Scene>();
    if (!g.setup->Build(*g.scene, options)) return false;
    g.engine = std::make_unique<platform::Engine>(*g.scene);
    g.engine->pollInput = [] {
        WebGame& w = *game;
        if (platform::Input::PointerPressed() && !w.playback && ScreenOf(w.setup->flow()) == "level") {
            const glm::vec2 at = platform::Input::pointerPosition();
            w.recorder.Press(w.clock, at.x, at.y, platform::Screen::width(), platform::Screen::height());
        }
        w.setup->PollInput(*w.scene);
    };
    g.engine->render = [] {
        WebGame& w = *game;
        if (!w.drawThisFrame || w.width <= 0 || w.height <= 0) return;
        MaterialQuality::Prepare();
        w.renderer->Render(*w.scene, w.box.width, w.box.height);
        w.renderer->Compose(w.box, w.width, w.height);
        w.renderer->target().BlitToDefault(w.width, w.height);
        ++w.drawn;
    };
    return true;
}

int LevelCount() {
    const UIManager* flow = game->setup ? game->setup->flow() : nullptr;
    return flow && flow->levelListManager ? static_cast<int>(flow->levelListManager->LevelList.size()) : 0;
}

/// After a shared solution: the player's own game, on that level when it is open to them.
void EndPlayback() {
    const int level = game->playback->level;
    // The player's own progress, not what the solution's run wrote over it.
    platform::Services::SetStore(game->saved);
    const bool open = level <= UIManager::LastReachedLevel();
    if (open) {
        StartScene(std::nullopt, level);
        Notice("Your turn: LEVEL " + std::to_string(level + 1), false);
    } else {
        StartScene(std::nullopt, -1);
        Notice("Reach LEVEL " + std::to_string(level + 1) + " to try that one yourself", false);
    }
}

/// The link in the page's address (after "#play="), read once at start.
std::optional<app::SolutionLink> LinkInAddress(std::string& error) {
    char* text = emscripten_run_script_string(
        "(function(){var h=location.hash||'';var k='#play=';"
        "if(h.indexOf(k)!==0)return '';history.replaceState(null,'',location.pathname+location.search);"
        "try{return decodeURIComponent(h.substring(k.length));}catch(e){return '\\u0001';}})()");
    const std::string hash = text ? text : "";
    if (hash.empty()) return std::nullopt;
    app::SolutionLink link;
    if (!link.Read(hash, error)) {
        if (error.empty()) error = "the link is not a solution link";
        return std::nullopt;
    }
    return link;
}

void Frame() {
    WebGame& g = *game;
    const double now = emscripten_get_now() / 1000.0;
    // A slow motion owes less game for the wall time gone: the fixed frames stay 1/60 s.
    g.owed += platform::PresentationPace::Stretch(now - g.lastSeconds);
    g.lastSeconds = now;
    // A slow device runs up to a few frames per animation frame to keep game time
    // with real time; beyond that (a tab back from the background) the rest is dropped.
    g.owed = std::min(g.owed, mostFramesAtOnce * frameTime);
    g.canvas->FramebufferSize(g.width, g.height);
    if (g.width > 0 && g.height > 0) {
        const platform::PortraitBox fitted = platform::PortraitBox::Fit(g.width, g.height);
        if (fitted.width != g.box.width || fitted.height != g.box.height || fitted.x != g.box.x ||
            fitted.y != g.box.y) {
            g.box = fitted;
            platform::Screen::SetSize(g.box.width, g.box.height);
            platform::Input::SetScreenBox(g.box);
        }
    }
    while (g.owed >= frameTime) {
        if (g.holdAt >= 0 && g.clock.running && g.clock.frame >= g.holdAt) {
            g.owed = 0;
            break;
        }
        g.owed -= frameTime;
        g.drawThisFrame = g.owed < frameTime;
        g.clock.Tick();
        g.engine->Frame(static_cast<float>(frameTime));
        // An undo plays the level again without the last tap: that attempt's taps are
        // no solution a link could replay.
        if (app::RunPendingUndo(*g.engine, static_cast<float>(frameTime)) > 0) g.recorder.Drop();
        ++g.frames;
        if (g.frames == 1) EM_ASM({ if (Module.crashroadsFirstFrame) Module.crashroadsFirstFrame(); });
    }
    if (g.playback && UIManager::IsLevelEnded && !g.clock.running) {
        const std::string screen = ScreenOf(g.setup->flow());
        if (g.playbackEnded < 0 && (screen == "win" || screen == "lose"))
            g.playbackEnded = platform::Time::unscaledTimeAsDouble();
        if (g.playbackEnded >= 0 && platform::Time::unscaledTimeAsDouble() - g.playbackEnded >= playbackLinger)
            EndPlayback();
    }
}

}  // namespace

extern "C" {

/// The game's state for the page's test hook, as one line of JSON: the screen shown,
/// the level, progress and gold, moves and crashes, frames, the box's size, game time,
/// the level's own time (real time, as replays count it) and frames, a shared solution
/// being played or one to offer, the material quality in use, and the centre of each
/// button a player can press now (canvas pixels from the bottom-left).
EMSCRIPTEN_KEEPALIVE const char* crashroads_state() {
    static std::string text;
    nlohmann::json state;
    const UIManager* flow = game && game->setup ? game->setup->flow() : nullptr;
    state["screen"] = ScreenOf(flow);
    state["level"] = static_cast<int>(UIManager::CurrentLevel);
    state["furthest"] = flow ? static_cast<int>(UIManager::LastReachedLevel()) : -1;
    state["gold"] = flow && flow->goldCurrency ? flow->goldCurrency->Amount() : 0;
    const int budget = flow && flow->levelContent ? flow->levelContent->MoveCount : 0;
    state["moves"] = flow ? budget - flow->MoveCount : 0;
    state["crashes"] = flow ? flow->CrashCount : 0;
    state["frames"] = game ? game->frames : 0L;
    state["drawn"] = game ? game->drawn : 0L;
    state["width"] = platform::Screen::width();
    state["height"] = platform::Screen::height();
    state["time"] = platform::Time::timeAsDouble();
    state["levelTime"] = game && game->clock.running ? platform::Time::unscaledTimeAsDouble() - game->levelStartTime : -1.0;
    state["levelFrames"] = game && game->clock.running ? game->clock.frame : -1;
    state["playback"] = game && game->playback.has_value();
    state["solution"] = game ? game->offer : std::string();
    state["quality"] = MaterialQuality::Name(MaterialQuality::current());
    nlohmann::json buttons = nlohmann::json::object();
    if (flow) {
        const std::pair<const char*, const platform::Ref<platform::Button>*> named[] = {
            {"play", &flow->playButton},       {"get", &flow->get},   {"rvGet", &flow->rvGet},
            {"replay", &flow->replay},         {"loseReplay", &flow->loseReplay},
            {"menu", &flow->menu}};
        for (const auto& [name, button] : named) {
            if (!*button || !(*button)->node().activeInHierarchy() || !(*button)->interactable) continue;
            const platform::RectTransform* rect = (*button)->node().GetComponent<platform::RectTransform>();
            if (!rect) continue;
            const glm::vec2 centre = platform::Input::WindowPointOf(rect->screenRect().center());
            buttons[name] = {centre.x, centre.y};
        }
    }
    state["buttons"] = std::move(buttons);
    text = state.dump();
    return text.c_str();
}

/// Holds the game after the level's frame `frame` until called again (with -1 to run
/// on): a test touches the page in the frame a replay's tap comes in.
EMSCRIPTEN_KEEPALIVE void crashroads_hold_at(int frame) {
    if (game) game->holdAt = frame;
}

/// Starts a level from the menu, as its button would: for measuring a level's frame
/// rate in the browser. False off the menu or for a level the game lacks.
EMSCRIPTEN_KEEPALIVE int crashroads_start_level(int level) {
    UIManager* flow = game && game->setup ? game->setup->flow() : nullptr;
    if (!flow || !flow->IsMenuActive() || level < 0 || level >= LevelCount()) return 0;
    flow->OnPlay(level);
    return 1;
}

}  // extern "C"

int main() {
    game = new WebGame();
    std::string error;
    game->canvas = frontend::WebCanvas::Open(canvasSelector, error);
    if (!game->canvas) {
        std::fprintf(stderr, "crashroads: %s\n", error.c_str());
        EM_ASM({ if (Module.crashroadsNoWebGl) Module.crashroadsNoWebGl(); });
        return 1;
    }
    platform::Statics::ResetAll();
    platform::Application::SetDataFolder(saveFolder);
    platform::Application::CreateFolder(saveFolder);
    game->saved = platform::SqliteKeyValueStore::Open(saveFolder);
    if (!game->saved) {
        platform::Log::Error("Playing on without saving: progress lasts only until the page closes");
        game->saved = std::make_shared<platform::MemoryKeyValueStore>();
    }
    game->saved = std::make_shared<frontend::PersistedStore>(game->saved);
    // Browsers keep sound locked until the first touch or click; OpenAL resumes then.
    frontend::OpenAlAudioDevice::Install();
    game->canvas->FramebufferSize(game->width, game->height);
    game->renderer = std::make_unique<frontend::FrameRenderer>();
    game->renderer->SetContentFolder("/content");

    game->touchDevice = EM_ASM_INT({ return window.matchMedia && window.matchMedia('(pointer: coarse)').matches ? 1 : 0; }) != 0;
    char* quality = emscripten_run_script_string("(new URLSearchParams(location.search)).get('quality')||''");
    MaterialQuality::Level asked = MaterialQuality::Level::High;
    if (quality && *quality) {
        if (MaterialQuality::Parse(quality, asked))
            game->addressQuality = asked == MaterialQuality::Level::Low;
        else
            Notice(std::string("quality=") + quality + " is not high or low: the settings' quality is used", false);
    }

    std::string linkError;
    std::optional<app::SolutionLink> link = LinkInAddress(linkError);
    if (!StartScene(std::nullopt, -1)) {
        EM_ASM({ if (Module.crashroadsFailed) Module.crashroadsFailed("the game's content could not be loaded"); });
        return 1;
    }
    if (link && link->level >= LevelCount()) {
        linkError = "it names LEVEL " + std::to_string(link->level + 1) + " and the game has " +
                    std::to_string(LevelCount());
        link.reset();
    }
    if (!linkError.empty()) Notice("That solution link does not fit this game: " + linkError + ".", false);
    if (link) {
        const int level = link->level;
        StartScene(std::move(link), level);
        Notice("A shared solution of LEVEL " + std::to_string(level + 1) + " is playing", true);
    }
    game->lastSeconds = emscripten_get_now() / 1000.0;
    game->owed = frameTime;
    // The browser's animation frames, at the display's rate; the game steps in fixed
    // frames within them.
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}
