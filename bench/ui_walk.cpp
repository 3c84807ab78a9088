// Cost of the UI walk the frontend runs every frame and the click routing runs per
// press, on a level menu of the size the game builds: one button per level, each
// with a background image, a number label and a lock sign, in a masked scroll list.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawOrder.h"
#include "platform/ui/UiRaycaster.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace platform;

namespace {

// Builds a complete menu scene per benchmark run, then times one operation on it: collecting the
// draw order, raycasting a point or moving the scroll position. The constructor runs before the
// state loop, so building the tree is not measured. The benchmark argument is the number of
// levels, and comparing 50 with 200 shows how the cost grows.
struct Menu {
    Scene scene;
    ScrollRect* scroll = nullptr;

    explicit Menu(int levels) {
        Screen::SetSize(1080, 1920);
        Node& canvasNode = scene.CreateNode("Canvas");
        canvasNode.AddComponent<Canvas>();
        Node& view = canvasNode.AddChild("viewport");
        RectTransform::Of(view).setSizeDelta({900, 1400});
        view.AddComponent<RectMask>();
        scroll = &view.AddComponent<ScrollRect>();
        Node& content = view.AddChild("content");
        auto& contentRt = RectTransform::Of(content);
        // The anchors span x but share y = 1, so the width follows the viewport and the height
        // does not.
        contentRt.setAnchors({0, 1}, {1, 1});
        contentRt.setPivot({0.5f, 1});
        content.AddComponent<VerticalLayoutGroup>().spacing = 20;
        for (int i = 0; i < levels; ++i) {
            Node& entry = content.AddChild("level" + std::to_string(i));
            // At 50 levels the entries and their gaps need 50 * 160 + 49 * 20 = 8980 units, far
            // more than the viewport's 1400.
            RectTransform::Of(entry).setSizeDelta({900, 160});
            entry.AddComponent<Image>();
            entry.AddComponent<Button>();
            Node& label = entry.AddChild("LevelText");
            RectTransform::Of(label).setSizeDelta({200, 100});
            label.AddComponent<Text>().text = std::to_string(i + 1);
            Node& lock = entry.AddChild("lockedsign");
            RectTransform::Of(lock).setSizeDelta({80, 80});
            lock.AddComponent<Image>();
        }
        scroll->content = Ref<RectTransform>(&contentRt);
        // Set last, once the content is assigned and filled; 0.5 is halfway through the scroll
        // range.
        scroll->setVerticalNormalizedPosition(0.5f);
    }
};

void BM_CollectDrawOrder(benchmark::State& state) {
    Menu menu(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(UiDrawOrder::Collect(menu.scene));
    // Three graphics per level, two images and a text: 200 levels count as 600 items a pass.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 3);
}
BENCHMARK(BM_CollectDrawOrder)->Arg(50)->Arg(200);

void BM_RaycastPress(benchmark::State& state) {
    Menu menu(static_cast<int>(state.range(0)));
    // The middle of the 1080 by 1920 screen set in Menu.
    for (auto _ : state) benchmark::DoNotOptimize(UiRaycaster::Raycast(menu.scene, {540, 960}));
}
BENCHMARK(BM_RaycastPress)->Arg(50)->Arg(200);

void BM_ScrollTo(benchmark::State& state) {
    Menu menu(static_cast<int>(state.range(0)));
    float p = 0;
    for (auto _ : state) {
        // A new position each pass; the test precedes the step, so p may slightly exceed 1 before
        // returning to 0.
        p = p > 1 ? 0 : p + 0.01f;
        menu.scroll->setVerticalNormalizedPosition(p);
    }
}
BENCHMARK(BM_ScrollTo)->Arg(50)->Arg(200);

}  // namespace
