// Cost of drawing a busy street at phone resolution (1080 × 1920) offscreen on the
// machine's GL (software rendering where there is no GPU): 300 cars of a body and a
// cabin each, a tenth of them dented (their own vertex buffers), two outlined, a few
// leaving skid marks, on a ground plane, under an interface of buttons and labels.
// Reports frames per second of rendering alone and of a whole engine frame (cars
// moving, interface laid out, then drawn), and the draw calls per frame.
//
// The Level benchmarks do the same for the busiest level of the game the build made
// (scenes/Game.json in its content folder), run
// as `--screenshot --level N` runs it: the level with the most renderers after 60 s
// untouched (traffic builds up as a level plays), measured after 3, 60 and 300 s of
// game time (s:3, s:60, s:300), at high material quality (low:0) and low (low:1, as `--quality low`
// draws it). Every benchmark also reports the scene shader's variants drawn with in a
// frame, and the triangles.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/OffscreenGame.h"
#include "frontend/gl/EglContext.h"
#include "frontend/gl/FrameRenderer.h"
#include "frontend/gl/PrimitiveMeshes.h"
#include "platform/engine/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Statics.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TrailEmitter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "game/flow/UIManager.h"
#include "game/levels/LevelListManager.h"

#include <filesystem>

using namespace platform;

namespace {

constexpr int carCount = 300;

// Drives its node round a circle, as a stand-in for a car on its route.
class Circler : public Component {
public:
    float radius = 10, speed = 0.3f, phase = 0;
    void Update() override {
        const float a = phase + speed * Time::time();
        node().setPosition({radius * std::cos(a), 0.6f, radius * std::sin(a)});
        node().setEulerAngles({0, -glm::degrees(a), 0});
    }
};

struct Street {
    std::unique_ptr<frontend::EglContext> context;
    std::unique_ptr<frontend::FrameRenderer> renderer;
    std::vector<std::unique_ptr<Mesh>> meshes;
    std::vector<std::unique_ptr<Material>> materials;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<Engine> engine;

    Street() {
        Statics::ResetAll();
        Screen::SetSize(1080, 1920);
        std::string error;
        context = frontend::EglContext::Create(error);
        if (!context) return;
        renderer = std::make_unique<frontend::FrameRenderer>();
        scene = std::make_unique<Scene>();
        engine = std::make_unique<Engine>(*scene);

        meshes.push_back(frontend::PrimitiveMeshes::Plane(200));
        Mesh* ground = meshes.back().get();
        meshes.push_back(frontend::PrimitiveMeshes::Box({1.8f, 0.8f, 4.0f}));
        Mesh* body = meshes.back().get();
        meshes.push_back(frontend::PrimitiveMeshes::Box({1.5f, 0.6f, 2.0f}));
        Mesh* cabin = meshes.back().get();
        // A dent: the front corners pushed in.
        std::vector<glm::vec3> dent(body->vertices.size(), glm::vec3(0));
        for (std::size_t i = 0; i < dent.size(); ++i)
            if (body->vertices[i].z > 1.5f) dent[i] = {0, -0.2f, -0.5f};
        body->AddBlendShape("Front", dent);
        materials.push_back(std::make_unique<Material>("CustomMobile/Universal"));
        Material* paint = materials.back().get();
        materials.push_back(std::make_unique<Material>("CustomMobile/Universal"));
        Material* asphalt = materials.back().get();
        asphalt->setColor({0.3f, 0.32f, 0.35f, 1});

        Node& cameraNode = scene->CreateNode("Camera");
        cameraNode.setPosition({0, 55, -45});
        cameraNode.LookAt({0, 0, 0});
        auto& camera = cameraNode.AddComponent<Camera>();
        camera.isMain = true;
        Node& sun = scene->CreateNode("Sun");
        sun.setEulerAngles({50, -30, 0});
        sun.AddComponent<Light>();
        Node& groundNode = scene->CreateNode("Ground");
        auto& groundRenderer = groundNode.AddComponent<MeshRenderer>();
        groundRenderer.mesh = ground;
        groundRenderer.setSharedMaterial(asphalt);

        for (int i = 0; i < carCount; ++i) {
            Node& car = scene->CreateNode("Car");
            auto& circler = car.AddComponent<Circler>();
            circler.radius = 6.0f + static_cast<float>(i % 10) * 3.0f;
            circler.phase = static_cast<float>(i) * 0.7f;
            circler.speed = 0.2f + 0.01f * static_cast<float>(i % 7);
            const Color color = Color::HSVToRGB(static_cast<float>(i % 12) / 12.0f, 0.8f, 0.9f);
            if (i % 10 == 0) {
                auto& skinned = car.AddComponent<SkinnedMeshRenderer>();
                skinned.sharedMesh = body;
                skinned.setSharedMaterial(paint);
                skinned.material()->setColor(color);
                skinned.SetBlendShapeWeight(0, 60);
            } else {
                auto& r = car.AddComponent<MeshRenderer>();
                r.mesh = body;
                r.setSharedMaterial(paint);
                r.material()->setColor(color);
            }
            Node& top = car.AddChild("Cabin");
            top.setLocalPosition({0, 0.7f, -0.3f});
            auto& r = top.AddComponent<MeshRenderer>();
            r.mesh = cabin;
            r.setSharedMaterial(paint);
            r.material()->setColor(color);
            if (i < 2) car.AddComponent<Outline>().color = i == 0 ? Color::red() : Color::green();
            if (i % 50 == 1) {
                auto& trail = car.AddComponent<TrailEmitter>();
                trail.time = 2;
                trail.startColor = {0.1f, 0.1f, 0.1f, 0.8f};
                trail.endColor = {0.1f, 0.1f, 0.1f, 0};
            }
        }

        Node& canvasNode = scene->CreateNode("Canvas");
        canvasNode.AddComponent<Canvas>();
        for (int i = 0; i < 6; ++i) {
            Node& b = canvasNode.AddChild("Button");
            auto& rt = RectTransform::Of(b);
            rt.setAnchors({0.5f, 1}, {0.5f, 1});
            rt.setSizeDelta({160, 120});
            rt.setAnchoredPosition({-425.0f + 170.0f * static_cast<float>(i), -100});
            b.AddComponent<Image>().color = {0.1f, 0.1f, 0.1f, 0.6f};
            b.AddComponent<Button>();
            Node& l = b.AddChild("Label");
            auto& lrt = RectTransform::Of(l);
            lrt.setAnchors({0, 0}, {1, 1});
            lrt.setSizeDelta({0, 0});
            l.AddComponent<Text>().text = "Moves " + std::to_string(i + 3);
        }
        // Warm up: uploads, font atlas, shader compilation.
        engine->render = [this] { Draw(); };
        engine->Run(3);
    }
    ~Street() {
        engine.reset();
        scene.reset();
        renderer.reset();
        context.reset();
        Statics::ResetAll();
    }
    void Draw() {
        renderer->Render(*scene, Screen::width(), Screen::height());
        glFinish();  // count the GPU's work, not only its queueing
    }
};

void Report(benchmark::State& state, const Street& street) {
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = street.renderer->stats().drawCalls;
    state.counters["objects"] = street.renderer->stats().objects;
    state.counters["triangles"] = street.renderer->stats().triangles;
    state.counters["variants"] = street.renderer->stats().shaderVariants;
}

void BM_RenderOnly(benchmark::State& state) {
    Street street;
    if (!street.renderer) {
        state.SkipWithError("no surfaceless EGL context");
        return;
    }
    for (auto _ : state) street.Draw();
    Report(state, street);
}
BENCHMARK(BM_RenderOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WholeFrame(benchmark::State& state) {
    Street street;
    if (!street.renderer) {
        state.SkipWithError("no surfaceless EGL context");
        return;
    }
    for (auto _ : state) street.engine->Frame(1.0f / 60.0f);
    Report(state, street);
}
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

app::Options LevelOptions(int level, bool lowQuality = false, float seconds = 3) {
    app::Options options;
    options.scene = kGameScene;
    options.width = 1080;
    options.height = 1920;
    options.level = level;
    options.time = seconds;
    options.lowQuality = lowQuality;
    return options;
}

/// The level with the most renderers 60 s in, opened (at the given material quality)
/// and run untouched for `seconds`. The search runs once.
std::unique_ptr<app::OffscreenGame> BusiestLevel(std::string& error, bool lowQuality = false, float seconds = 3) {
    constexpr float searchSeconds = 60;
    static int found = -1;
    if (found >= 0) {
        auto game = std::make_unique<app::OffscreenGame>();
        if (!game->Open(LevelOptions(found, lowQuality, seconds), error)) return nullptr;
        game->Advance(game->FramesFor());
        return game;
    }
    int best = -1;
    std::size_t most = 0;
    for (int level = 0;; ++level) {
        auto game = std::make_unique<app::OffscreenGame>();
        if (!game->Open(LevelOptions(level, false, searchSeconds), error)) break;
        game->Advance(game->FramesFor());
        const std::size_t renderers = game->scene().FindObjectsOfType<Renderer>().size();
        if (best < 0 || renderers > most) best = level, most = renderers;
        const auto* flow = game->setup().flow();
        if (!flow || level + 1 >= static_cast<int>(flow->levelListManager->LevelList.size())) break;
    }
    if (best < 0) return nullptr;
    found = best;
    auto game = std::make_unique<app::OffscreenGame>();
    if (!game->Open(LevelOptions(best, lowQuality, seconds), error)) return nullptr;
    game->Advance(game->FramesFor());
    return game;
}

void ReportLevel(benchmark::State& state, app::OffscreenGame& game) {
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = game.renderer().stats().drawCalls;
    state.counters["objects"] = game.renderer().stats().objects;
    state.counters["triangles"] = game.renderer().stats().triangles;
    state.counters["level"] = UIManager::CurrentLevel;
    state.counters["variants"] = game.renderer().stats().shaderVariants;
}

// Arguments: 0 high material quality, 1 low; seconds of game time before measuring.
void BM_LevelRenderOnly(benchmark::State& state) {
    std::string error;
    auto game = BusiestLevel(error, state.range(0) == 1, static_cast<float>(state.range(1)));
    if (!game) {
        state.SkipWithError(error.c_str());
        return;
    }
    game->DrawFrame();
    for (auto _ : state) {
        game->renderer().Render(game->scene(), Screen::width(), Screen::height());
        glFinish();
    }
    ReportLevel(state, *game);
}
BENCHMARK(BM_LevelRenderOnly)
    ->ArgNames({"low", "s"})
    ->ArgsProduct({{0, 1}, {3, 60, 300}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_LevelWholeFrame(benchmark::State& state) {
    std::string error;
    auto game = BusiestLevel(error, state.range(0) == 1, static_cast<float>(state.range(1)));
    if (!game) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        game->DrawFrame();
        glFinish();
    }
    ReportLevel(state, *game);
}
BENCHMARK(BM_LevelWholeFrame)
    ->ArgNames({"low", "s"})
    ->ArgsProduct({{0, 1}, {3, 60, 300}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
