// The browser's crashroads: the game scene on the page's canvas, driven by the
// browser's animation frames. The page (web/index.html) mounts the save folder from
// IndexedDB and downloads the content before this runs.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "app/SceneSetup.h"
#include "frontend/audio/OpenAlAudioDevice.h"
#include "frontend/gl/FrameRenderer.h"
#include "frontend/gl/GlScreenCapture.h"
#include "frontend/web/PersistedStore.h"
#include "frontend/web/WebCanvas.h"
#include "frontend/web/WebHaptics.h"
#include "frontend/web/WebInput.h"
#include "game/economy/CurrencyData.h"
#include "game/flow/UIManager.h"
#include "game/levels/LevelContent.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Statics.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/services/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/services/FileAnalyticsSdk.h"
#include "platform/services/MemoryKeyValueStore.h"
#include "platform/services/Services.h"
#include "platform/services/SqliteKeyValueStore.h"

namespace {

constexpr const char* canvasSelector = "#canvas";

/// Everything the page's frames need; lives until the tab closes.
struct WebGame {
    std::unique_ptr<frontend::WebCanvas> canvas;
    std::unique_ptr<frontend::FrameRenderer> renderer;
    app::SceneSetup setup;
    std::unique_ptr<platform::Scene> scene;
    std::unique_ptr<platform::Engine> engine;
    double lastSeconds = 0;
    long frames = 0;
    int width = 0;
    int height = 0;
    /// Game time at which the level on screen started; negative off a level.
    double levelStart = -1;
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

/// The folder the page mounts from IndexedDB (web/crashroads-page.js).
constexpr const char* saveFolder = "/save/crashroads/data";

void InstallServices() {
    const std::filesystem::path folder = saveFolder;
    platform::Application::SetDataFolder(folder);
    platform::Application::CreateFolder(folder);
    std::shared_ptr<platform::KeyValueStore> saved = platform::SqliteKeyValueStore::Open(folder);
    if (!saved) {
        platform::Log::Error("Playing on without saving: progress lasts only until the page closes");
        saved = std::make_shared<platform::MemoryKeyValueStore>();
    }
    platform::Services::SetStore(std::make_shared<frontend::PersistedStore>(std::move(saved)));
    platform::Services::SetAnalytics(std::make_shared<platform::FileAnalyticsSdk>(folder));
    platform::Services::SetHaptics(std::make_shared<frontend::WebHaptics>());
}

void Frame() {
    WebGame& g = *game;
    const double now = emscripten_get_now() / 1000.0;
    const float delta = static_cast<float>(now - g.lastSeconds);
    g.lastSeconds = now;
    g.canvas->FramebufferSize(g.width, g.height);
    if (g.width > 0 && g.height > 0 &&
        (g.width != platform::Screen::width() || g.height != platform::Screen::height()))
        platform::Screen::SetSize(g.width, g.height);
    g.engine->Frame(delta);
    ++g.frames;
    const bool inLevel = ScreenOf(g.setup.flow()) == "level";
    if (inLevel && g.levelStart < 0) g.levelStart = platform::Time::timeAsDouble();
    if (!inLevel) g.levelStart = -1;
    if (g.frames == 1) EM_ASM({ if (Module.crashroadsFirstFrame) Module.crashroadsFirstFrame(); });
}

}  // namespace

extern "C" {

/// The game's state for the page's test hook, as one line of JSON: the screen shown,
/// the level, progress and gold, frames, the drawing buffer's size, game time and the
/// level's own time, and the centre of each button a player can press now (screen
/// pixels from the bottom-left).
EMSCRIPTEN_KEEPALIVE const char* crashroads_state() {
    static std::string text;
    nlohmann::json state;
    const UIManager* flow = game ? game->setup.flow() : nullptr;
    state["screen"] = ScreenOf(flow);
    state["level"] = static_cast<int>(UIManager::CurrentLevel);
    state["furthest"] = flow ? static_cast<int>(UIManager::LastReachedLevel()) : -1;
    state["gold"] = flow && flow->goldCurrency ? flow->goldCurrency->Amount() : 0;
    const int budget = flow && flow->levelContent ? flow->levelContent->MoveCount : 0;
    state["moves"] = flow ? budget - flow->MoveCount : 0;
    state["crashes"] = flow ? flow->CrashCount : 0;
    state["frames"] = game ? game->frames : 0L;
    state["width"] = platform::Screen::width();
    state["height"] = platform::Screen::height();
    state["time"] = platform::Time::timeAsDouble();
    state["levelTime"] = game && game->levelStart >= 0 ? platform::Time::timeAsDouble() - game->levelStart : -1.0;
    nlohmann::json buttons = nlohmann::json::object();
    if (flow) {
        const std::pair<const char*, const platform::Ref<platform::Button>*> named[] = {
            {"play", &flow->playButton}, {"get", &flow->get},       {"rvGet", &flow->rvGet},
            {"replay", &flow->replay},   {"loseReplay", &flow->loseReplay}, {"menu", &flow->menu}};
        for (const auto& [name, button] : named) {
            if (!*button || !(*button)->node().activeInHierarchy() || !(*button)->interactable) continue;
            const platform::RectTransform* rect = (*button)->node().GetComponent<platform::RectTransform>();
            if (!rect) continue;
            const glm::vec2 centre = rect->screenRect().center();
            buttons[name] = {centre.x, centre.y};
        }
    }
    state["buttons"] = std::move(buttons);
    text = state.dump();
    return text.c_str();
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
    platform::Random::InitState(static_cast<std::uint64_t>(emscripten_get_now() * 1000.0));
    InstallServices();
    // Browsers keep sound locked until the first touch or click; OpenAL resumes then.
    frontend::OpenAlAudioDevice::Install();
    game->canvas->FramebufferSize(game->width, game->height);
    platform::Screen::SetSize(game->width, game->height);

    game->renderer = std::make_unique<frontend::FrameRenderer>();
    app::Options options;
    options.content = "/content";
    game->renderer->SetContentFolder(options.content);
    platform::Services::SetScreenCapture(std::make_shared<frontend::GlScreenCapture>(*game->renderer));
    platform::Input::SetSource(std::make_shared<frontend::WebInput>(canvasSelector));
    game->scene = std::make_unique<platform::Scene>();
    if (!game->setup.Build(*game->scene, options)) {
        EM_ASM({ if (Module.crashroadsFailed) Module.crashroadsFailed("the game's content could not be loaded"); });
        return 1;
    }
    game->engine = std::make_unique<platform::Engine>(*game->scene);
    game->engine->pollInput = [] { game->setup.PollInput(*game->scene); };
    game->engine->render = [] {
        if (game->width <= 0 || game->height <= 0) return;
        game->renderer->Render(*game->scene, game->width, game->height);
        game->renderer->target().BlitToDefault(game->width, game->height);
    };
    game->lastSeconds = emscripten_get_now() / 1000.0;
    // The browser's animation frames, at the display's rate; the engine runs the
    // fixed physics steps inside each frame.
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}
