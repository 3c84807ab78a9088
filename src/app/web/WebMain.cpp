// The browser's crashroads: the game scene on the page's canvas, driven by the
// browser's animation frames. The page (web/index.html) mounts the save folder from
// IndexedDB and downloads the content before this runs. A level won in the page can be
// shared as a link that plays the same taps back (app/SolutionLink.h).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "game/flow/PendingUndo.h"
#include "app/SceneSetup.h"
#include "app/SolutionLink.h"
#include "app/web/PlaybackInput.h"
#include "app/web/SolutionTaps.h"
#include "frontend/audio/OpenAlAudioDevice.h"
#include "frontend/gl/FrameRenderer.h"
#include "frontend/gl/GlPictureRenderer.h"
#include "frontend/gl/GlScreenCapture.h"
#include "frontend/web/PersistedStore.h"
#include "frontend/web/WebCanvas.h"
#include "frontend/web/WebHaptics.h"
#include "frontend/web/WebHttpClient.h"
#include "frontend/web/WebInput.h"
#include "game/economy/CurrencyData.h"
#include "game/economy/CustomizationManager.h"
#include "game/flow/PausePanel.h"
#include "game/flow/SettingsPanel.h"
#include "game/flow/UIManager.h"
#include "game/levels/LevelContent.h"
#include "game/levels/LevelListManager.h"
#include "game/shader/MaterialQuality.h"
#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/PresentationPace.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Statics.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/PictureRenderer.h"
#include "platform/services/Application.h"
#include "platform/services/MemoryAnalyticsSdk.h"
#include "platform/services/MemoryKeyValueStore.h"
#include "platform/services/OverlayKeyValueStore.h"
#include "platform/services/QueuedAnalyticsSdk.h"
#include "platform/services/Services.h"
#include "platform/services/SqliteKeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRaycaster.h"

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
/// A level without a clock of its own gives a shared solution this long (game time):
/// the checker's solutions win within 15 s, a person's within a minute or two.
constexpr double untimedPlaybackLimit = 180;
/// A solution's level ends within this long after its last tap (the out-of-moves grace
/// is 5 s): a playback still going then has nothing more to show.
constexpr double afterLastTap = 10;
/// A notice quotes at most this many characters of what the address said.
constexpr std::size_t longestQuote = 40;

/// Everything the page's frames need; lives until the tab closes.
struct WebGame {
    std::unique_ptr<frontend::WebCanvas> canvas;
    std::unique_ptr<frontend::FrameRenderer> renderer;
    std::shared_ptr<platform::KeyValueStore> saved;
    std::shared_ptr<frontend::WebInput> pointer;
    std::unique_ptr<app::SceneSetup> setup;
    std::unique_ptr<platform::Scene> scene;
    std::unique_ptr<platform::Engine> engine;
    int width = 0;
    int height = 0;
    double lastSeconds = 0;
    double lastDrawnAt = 0;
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
    /// The level of the shared solution is one the viewer has reached (read from the
    /// viewer's own save before the playback started).
    bool playbackLevelOpen = false;
    /// A finger is the page's main pointer: a phone or a tablet.
    bool touchDevice = false;
    /// The scene's pause panel, found once per scene.
    platform::Ref<PausePanel> pausePanel;
    /// The address's "?quality=high|low": the tab's quality until the player chooses one.
    std::optional<bool> addressQuality;
    /// Where the analytics events go: the address's "?collector=", else the stored
    /// setting, else nowhere (they wait in the local queue).
    std::string collector;
};

WebGame* game = nullptr;

/// The canvas's layout: the page keeps the safe-area insets (env(safe-area-inset-*)) in
/// drawing-buffer pixels in Module.crashroadsInsets, left, right, top, bottom.
platform::ScreenLayout LayoutOfCanvas() {
    platform::SafeInsets insets;
    insets.left = EM_ASM_INT({ return (Module.crashroadsInsets || [0, 0, 0, 0])[0] | 0; });
    insets.right = EM_ASM_INT({ return (Module.crashroadsInsets || [0, 0, 0, 0])[1] | 0; });
    insets.top = EM_ASM_INT({ return (Module.crashroadsInsets || [0, 0, 0, 0])[2] | 0; });
    insets.bottom = EM_ASM_INT({ return (Module.crashroadsInsets || [0, 0, 0, 0])[3] | 0; });
    return platform::ScreenLayout::Fit(std::max(1, game->width), std::max(1, game->height), insets);
}

bool Shown(const platform::Ref<platform::Node>& node) { return node && node->activeInHierarchy(); }

std::string ScreenOf(const UIManager* flow) {
    if (!flow) return "loading";
    if (flow->IsMenuActive()) return "menu";
    if (Shown(flow->WinScreen)) return "win";
    if (Shown(flow->LoseScreen)) return "lose";
    if (Shown(flow->GameScreen)) return "level";
    return "other";
}

/// `text` as a notice may quote it: cut short, with an ellipsis, when long.
std::string Quoted(const std::string& text) {
    if (text.size() <= longestQuote) return text;
    std::size_t cut = longestQuote;
    // Never inside a UTF-8 character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "\u2026";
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
/// "?collector=URL" for the tab, else the stored `settings.Collector`; only http(s)
/// addresses of plain characters are taken.
std::string CollectorInAddress(platform::KeyValueStore& saved) {
    const auto usable = [](const std::string& url) {
        return (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) && url.size() <= 2048 &&
               std::all_of(url.begin(), url.end(), [](unsigned char c) { return c > ' ' && c < 127; });
    };
    char* asked = emscripten_run_script_string("(new URLSearchParams(location.search)).get('collector')||''");
    const std::string fromAddress = asked ? asked : "";
    if (!fromAddress.empty()) {
        if (usable(fromAddress)) return fromAddress;
        Notice("collector= is not an http:// or https:// address: no events are sent", false);
    }
    const std::string stored = platform::Services::StoredCollector(saved);
    return usable(stored) ? stored : "";
}

bool StartScene(std::optional<app::SolutionLink> solution, int level) {
    WebGame& g = *game;
    // The player switched the quality in the settings: the address no longer decides.
    if (g.scene && !SettingsPanel::qualityForRun) g.addressQuality.reset();
    g.engine.reset();
    g.scene.reset();
    g.setup.reset();
    platform::Statics::ResetAll();
    // Car pictures on the skins and win screens, drawn with the game's own GL context.
    platform::PictureRenderer::Install(std::make_shared<frontend::GlPictureRenderer>());
    // Phones draw smoothly and spare the battery at low quality; desktop browsers get high.
    SettingsPanel::defaultQuality = g.touchDevice ? MaterialQuality::Level::Low : MaterialQuality::Level::High;
    g.playback = std::move(solution);
    g.playbackEnded = -1;
    g.clock = app::LevelClock();
    g.recorder.Drop();
    g.offer.clear();
    if (g.playback) {
        platform::Services::SetStore(std::make_shared<platform::OverlayKeyValueStore>(g.saved));
        platform::Services::SetAnalytics(std::make_shared<platform::MemoryAnalyticsSdk>());
    } else {
        platform::Services::SetStore(g.saved);
        std::unique_ptr<platform::HttpClient> client;
        if (!g.collector.empty()) client = std::make_unique<frontend::WebHttpClient>();
        platform::Services::SetAnalytics(
            std::make_shared<platform::QueuedAnalyticsSdk>(saveFolder, g.collector, std::move(client)));
    }
    platform::Services::SetHaptics(std::make_shared<frontend::WebHaptics>());
    platform::Services::SetScreenCapture(std::make_shared<frontend::GlScreenCapture>(*g.renderer));
    // A fresh pointer: touches made while a solution played are not the player's taps.
    platform::Input::SetSource(nullptr);
    g.pointer.reset();
    g.pointer = std::make_shared<frontend::WebInput>(canvasSelector);
    if (g.playback) {
        auto onButton = [](glm::vec2 windowPoint) {
            const WebGame& w = *game;
            return w.scene &&
                   platform::UiRaycaster::Raycast(*w.scene, platform::Screen::layout().ToScreen(windowPoint)).button !=
                       nullptr;
        };
        platform::Input::SetSource(std::make_shared<app::PlaybackInput>(
            std::make_shared<app::SolutionInput>(*g.playback, g.clock), g.pointer, onButton));
    } else {
        platform::Input::SetSource(g.pointer);
    }
    platform::Screen::SetLayout(LayoutOfCanvas());
    UIManager::OnLevelStarting.Add(OnLevelStarting);
    UIManager::OnLevelEnd.Add(OnLevelEnd);

    app::Options options;
    options.content = "/content";
    options.level = level;
    options.lowQuality = g.addressQuality;
    g.setup = std::make_unique<app::SceneSetup>();
    g.scene = std::make_unique<platform::Scene>();
    if (!g.setup->Build(*g.scene, options)) return false;
    g.pausePanel = platform::Ref<PausePanel>(g.scene->FindFirstObjectOfType<PausePanel>(true));
    g.engine = std::make_unique<platform::Engine>(*g.scene);
    g.engine->pollInput = [] {
        WebGame& w = *game;
        if (platform::Input::PointerPressed() && !w.playback && ScreenOf(w.setup->flow()) == "level") {
            const glm::vec2 at = platform::Input::pointerPosition();
            // A link keeps taps as points of the play area. The interface lies where each
            // screen's layout puts it, so a press on it (or beside the play area) would
            // land elsewhere on another screen: such an attempt offers no link.
            if (!platform::Screen::layout().InBox(at) || platform::UiRaycaster::Raycast(*w.scene, at).button)
                w.recorder.Drop();
            else
                w.recorder.Press(w.clock, at.x, at.y, platform::Screen::width(), platform::Screen::height());
        }
        w.setup->PollInput(*w.scene);
    };
    g.engine->render = [] {
        WebGame& w = *game;
        if (!w.drawThisFrame || w.width <= 0 || w.height <= 0) return;
        MaterialQuality::Prepare();
        w.renderer->Render(*w.scene, platform::Screen::layout());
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
    // Decided on the viewer's own save: a win played back hands over nothing.
    if (game->playbackLevelOpen) {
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

/// The pause panel is open: the level's frames stop counting, as game time does, so a
/// solution's taps (recorded or played) keep their moments in the level.
bool Paused() {
    const PausePanel* pause = game->pausePanel.get();
    return pause && pause->IsOpen();
}

/// The last frame of the level a shared solution may play: the level's own clock for
/// a timed level, else a limit of ours, and never long after the link's last tap.
int PlaybackLastFrame(const app::SolutionLink& link, const LevelContent* content) {
    const double limit =
        content && content->GameMode == GameMode::TIME ? UIManager::LevelTimeOf(*content) : untimedPlaybackLimit;
    const int lastTap = link.taps.empty() ? 0 : link.taps.back().frame;
    const double frames = std::min(limit * app::SolutionLink::framesPerSecond,
                                   lastTap + afterLastTap * app::SolutionLink::framesPerSecond);
    return static_cast<int>(std::ceil(frames));
}

/// Plays the link: its level on a copy of the viewer's save that keeps nothing, or a
/// refusal when its taps come after the level's limit.
void StartPlayback(app::SolutionLink link) {
    const int level = link.level;
    const UIManager* flow = game->setup ? game->setup->flow() : nullptr;
    const LevelContent* content = nullptr;
    if (flow && flow->levelListManager && level < LevelCount())
        content = flow->levelListManager->LevelList[static_cast<std::size_t>(level)].LevelContent.get();
    const int limit = PlaybackLastFrame(link, content);
    if (!link.taps.empty() && link.taps.back().frame > limit) {
        Notice("That solution link does not fit this game: its taps run past LEVEL " + std::to_string(level + 1) +
                   "'s time limit.",
               false);
        return;
    }
    game->playbackLevelOpen = level <= UIManager::LastReachedLevel();
    StartScene(std::move(link), level);
    Notice("A shared solution of LEVEL " + std::to_string(level + 1) + " is playing (PAUSE or Escape to leave)", true);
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
        const platform::ScreenLayout fitted = LayoutOfCanvas();
        if (!(fitted == platform::Screen::layout())) platform::Screen::SetLayout(fitted);
    }
    // The time since the last animation frame: what the scene's resolution answers to.
    if (g.lastDrawnAt > 0) g.renderer->ObserveFrame(now - g.lastDrawnAt);
    g.lastDrawnAt = now;
    while (g.owed >= frameTime) {
        if (g.holdAt >= 0 && g.clock.running && g.clock.frame >= g.holdAt) {
            g.owed = 0;
            break;
        }
        g.owed -= frameTime;
        g.drawThisFrame = g.owed < frameTime;
        if (!Paused()) g.clock.Tick();
        g.engine->Frame(static_cast<float>(frameTime));
        // An undo plays the level again without the last tap: that attempt's taps are
        // no solution a link could replay.
        if (RunPendingUndo(*g.engine, static_cast<float>(frameTime)) > 0) g.recorder.Drop();
        ++g.frames;
        if (g.frames == 1) EM_ASM({ if (Module.crashroadsFirstFrame) Module.crashroadsFirstFrame(); });
    }
    if (g.playback && g.setup) {
        const std::string screen = ScreenOf(g.setup->flow());
        // The viewer left the playback (PAUSE, then MENU): the viewer's own menu.
        if (screen == "menu" && g.clock.frame > 0) {
            platform::Services::SetStore(g.saved);
            StartScene(std::nullopt, -1);
            return;
        }
        // A solution that never ends its level stops at the level's limit.
        const UIManager* flow = g.setup->flow();
        if (g.clock.running && g.playbackEnded < 0 &&
            g.clock.frame > PlaybackLastFrame(*g.playback, flow ? flow->levelContent.get() : nullptr)) {
            const int level = g.playback->level;
            EndPlayback();
            Notice("The shared solution ran out of time without winning LEVEL " + std::to_string(level + 1), false);
            return;
        }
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
/// the level, progress and gold, moves and crashes, frames, the play area's size, game time,
/// the level's own time (real time, as replays count it) and frames, a shared solution
/// being played or one to offer, the material quality in use, whether the pause panel
/// is open, and the centre of each button a player can press now (canvas pixels from
/// the bottom-left); the surface, the play area's box on it and the 3D scene's
/// resolution scale.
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
    const platform::ScreenLayout& layout = platform::Screen::layout();
    state["surface"] = {layout.surfaceWidth, layout.surfaceHeight};
    state["box"] = {layout.box.x, layout.box.y, layout.box.width, layout.box.height};
    state["sceneScale"] = game && game->renderer ? game->renderer->sceneScale() : 1.0f;
    state["time"] = platform::Time::timeAsDouble();
    state["levelTime"] = game && game->clock.running ? platform::Time::unscaledTimeAsDouble() - game->levelStartTime : -1.0;
    state["levelFrames"] = game && game->clock.running ? game->clock.frame : -1;
    state["playback"] = game && game->playback.has_value();
    state["solution"] = game ? game->offer : std::string();
    state["quality"] = MaterialQuality::Name(MaterialQuality::current());
    state["paused"] = game && Paused();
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

/// Draws the 3D scene at a fixed share of the canvas's resolution (0.05 to 1), or lets
/// the resolution policy choose again (0 or below): for measuring what the scale buys.
EMSCRIPTEN_KEEPALIVE void crashroads_scene_scale(float scale) {
    if (!game || !game->renderer) return;
    if (scale > 0)
        game->renderer->SetSceneScale(scale);
    else
        game->renderer->UseResolutionPolicy();
}

/// Whether the first skin's car picture can be drawn in the page (the skins and win
/// screens show it): 1 when the picture renderer drew it.
EMSCRIPTEN_KEEPALIVE int crashroads_car_picture() {
    CustomizationManager* skins = game && game->setup ? CustomizationManager::Instance() : nullptr;
    return skins && skins->PictureOf(0) ? 1 : 0;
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
    game->renderer->UseResolutionPolicy();
    game->renderer->DrawStraightToWindow(true);
    game->renderer->SetContentFolder("/content");

    game->touchDevice = EM_ASM_INT({ return window.matchMedia && window.matchMedia('(pointer: coarse)').matches ? 1 : 0; }) != 0;
    char* quality = emscripten_run_script_string("(new URLSearchParams(location.search)).get('quality')||''");
    MaterialQuality::Level asked = MaterialQuality::Level::High;
    if (quality && *quality) {
        if (MaterialQuality::Parse(quality, asked))
            game->addressQuality = asked == MaterialQuality::Level::Low;
        else
            Notice("quality=" + Quoted(quality) + " is not high or low: the settings' quality is used", false);
    }

    game->collector = CollectorInAddress(*game->saved);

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
    if (link) StartPlayback(std::move(*link));
    game->lastSeconds = emscripten_get_now() / 1000.0;
    game->owed = frameTime;
    // The browser's animation frames, at the display's rate; the game steps in fixed
    // frames within them.
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}
