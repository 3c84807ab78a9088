// The game as `--screenshot` shows it: the render fixture game (its levels with road
// ribbons and a blue car body, its menu laid out on the canvas) drawn offscreen and
// checked pixel by pixel, and presses going through the window's input path.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/OffscreenGame.h"
#include "frontend/gl/FrameRenderer.h"
#include "game/flow/LevelButton.h"
#include "game/flow/UIManager.h"
#include "game/levels/LevelContent.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/core/Node.h"
#include "platform/core/PortraitBox.h"
#include "platform/ui/Canvas.h"
#include "platform/core/Screen.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace {

// Channels run from 0 to 255. Pixel skips the alpha byte, so there are three of them.
struct Rgba {
    int r, g, b;
};

// A test sets the size if it needs another, calls Open, then either takes a picture with Shoot or
// feeds input and advances. Pixel and Count look at the last picture drawn.
class GameScreenshot : public testing::Test {
protected:
    /// The picture's size: the window's.
    int width = 540;
    // Change the size before Open, which hands it to the game; Draw checks the picture against the
    // same two fields.
    int height = 960;

    /// Opens the render fixture game; `level` -1 stays on the menu.
    void Open(int level, double time, std::vector<std::string> taps = {}) {
        app::Options options;
        options.content = CRASHROADS_SOURCE_DIR "/tests/fixtures";
        options.scene = "render/Game.json";
        options.level = level;
        options.time = time;
        options.width = width;
        options.height = height;
        options.taps = std::move(taps);
        std::string error;
        run.reset();  // one GL context and one set of statics at a time
        run = std::make_unique<app::OffscreenGame>();
        ASSERT_TRUE(game().Open(options, error)) << error;
    }
    // Needs a game from Open, and leaves the picture in `pixels` for the counts.
    void Shoot() {
        game().Advance(game().FramesFor() - 1);
        Draw();
    }
    // Replaces the last picture without a call to Advance, so a test can change something and look
    // again. Four bytes a pixel make 540 x 960 x 4 = 2073600 bytes.
    void Draw() {
        game().DrawFrame();
        pixels = game().renderer().ReadPixels();
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    }
    // Rows count from the bottom, as screen points do, so no y is flipped. There is no range check
    // here; Count clips first. In a picture 540 wide, (3, 2) starts at byte (2 * 540 + 3) * 4 =
    // 4332.
    Rgba Pixel(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // Counts the pixels that pass `test`, with x1 and y1 exclusive: x - 3 to x + 4 is seven
    // columns.
    template <class Test>
    int Count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        // Clipping to the picture keeps Pixel in range. An area wholly outside gives 0, so a label
        // laid out off the screen fails its minimum count.
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x) n += test(Pixel(x, y)) ? 1 : 0;
        return n;
    }
    // The point is used as a picture pixel without an offset, which fits the default 540 x 960,
    // where the portrait box starts at (0, 0).
    glm::vec2 ScreenOf(glm::vec3 world) const {
        const glm::vec3 p = platform::Camera::main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // Gives the first car of that name, or null if there is none. The scene owns it, so the
    // pointer must not be kept across another Open.
    CarWithAI* Car(const std::string& name) {
        for (CarWithAI* car : game().scene().FindObjectsOfType<CarWithAI>())
            if (car->node().name == name) return car;
        return nullptr;
    }
    UIManager& Flow() { return *game().setup().flow(); }
    // The rectangle is relative to the portrait box, not the window; add the box's x and y before
    // counting pixels in a window of another shape. The node must have a RectTransform.
    static platform::Rect RectOf(const platform::Component& c) {
        return c.node().GetComponent<platform::RectTransform>()->screenRect();
    }

    static bool Red(Rgba p) { return p.r > 200 && p.g < 60 && p.b < 60; }
    // Asks for a lead over red and green as well as brightness, so white and grey fail. (40, 60,
    // 150) passes, since 150 is above 120, 40 + 60 and 60 + 40.
    static bool CarBlue(Rgba p) { return p.b > 120 && p.b > p.r + 60 && p.b > p.g + 40; }
    // Dark, nearly neutral grey, with blue from 0 to 19 above red. (60, 62, 70) passes; a blue of
    // 80 would not.
    static bool Road(Rgba p) { return p.r < 90 && std::abs(p.r - p.g) < 12 && p.b >= p.r && p.b < p.r + 20; }
    // Locked buttons tint their label to 0.78 grey.
    static bool White(Rgba p) { return p.r > 180 && p.g > 180 && p.b > 180; }

    // Valid only after Open has made the game.
    app::OffscreenGame& game() { return *run; }
    std::unique_ptr<app::OffscreenGame> run;
    std::vector<std::uint8_t> pixels;
};

TEST_F(GameScreenshot, LevelShowsTheRoadAndTheCarInItsColourAndTheRedOutlineOnlyAfterATap) {
    struct Case {
        std::vector<std::string> taps;
        bool outlined;
    };
    // The tap comes at 0.5 s and the picture at 0.6 s, so the outline has about a tenth of a
    // second to show.
    for (const Case& c : {Case{{}, false}, Case{{"0.5:Waiting"}, true}}) {
        SCOPED_TRACE(c.outlined ? "tapped" : "untapped");
        Open(0, 0.6, c.taps);
        Shoot();
        ASSERT_TRUE(Flow().levelContent) << "the level was started through the menu";
        EXPECT_FALSE(Flow().IsMenuActive());
        CarWithAI* car = Car("Waiting");
        ASSERT_NE(car, nullptr);
        // The point is 0.6 above the car's origin in the car's own space, so it follows the car's
        // position and turn.
        const glm::vec2 at = ScreenOf(car->node().TransformPoint({0, 0.6f, 0}));
        const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
        // The square is 7 x 7, so at least 31 of its 49 pixels must be blue.
        EXPECT_GT(Count(x - 3, y - 3, x + 4, y + 4, CarBlue), 30) << "the car's body in its blue";
        // The road it stands on, well behind it (the slot at z -40 leads to it).
        const glm::vec2 road = ScreenOf({2, 0, -30});
        // At least 7 of these 3 x 3 pixels must be road, which leaves room for two that are not.
        EXPECT_GT(Count(static_cast<int>(road.x) - 1, static_cast<int>(road.y) - 1, static_cast<int>(road.x) + 2,
                        static_cast<int>(road.y) + 2, Road),
                  6)
            << "asphalt under the road's line";
        // The square is 61 pixels wide and centred on the car; its count is used again below.
        const int red = Count(x - 30, y - 30, x + 31, y + 31, Red);
        if (c.outlined)
            EXPECT_GT(red, 40) << "a red band round the tapped car";
        else
            EXPECT_EQ(red, 0);
        // Equal counts mean that no red pixel lies outside the square. Without a tap both must be
        // 0.
        EXPECT_EQ(Count(0, 0, width, height, Red), red) << "red only round that car";
    }
}

TEST_F(GameScreenshot, MenuShowsEveryButtonsLabelInsideItsRectangle) {
    Open(-1, 0.05);
    Shoot();
    ASSERT_TRUE(Flow().IsMenuActive());
    std::vector<platform::Text*> labels{Flow().playText.get()};
    // The list shows levels 1 and 2 whole; 3 lies above, clipped by the scroll view.
    const platform::Rect view = RectOf(*Flow().scrollRect);
    for (LevelButton* b : Flow().levelButtonParent->GetComponentsInChildren<LevelButton>()) {
        const platform::Rect r = RectOf(*b);
        // Buttons already destroyed are passed over, and so are those cut off by the view, whose
        // labels could fall short of the pixel count below.
        if (!b->node().isDestroyed() && r.y >= view.y && r.y + r.height <= view.y + view.height)
            labels.push_back(b->LevelText.get());
    }
    ASSERT_EQ(labels.size(), 3u) << "the play button and levels 1 and 2";
    // Keeps each label's count, in the order of `labels`, to compare with the second picture.
    std::vector<int> lit;
    for (platform::Text* label : labels) {
        const platform::Rect r = RectOf(*label);
        lit.push_back(Count(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.x + r.width),
                            static_cast<int>(r.y + r.height), White));
        EXPECT_GT(lit.back(), 40) << "'" << label->text << "' drawn in white on its button";
    }
    // Without their texts the same rectangles hold no white: the pixels were the labels.
    for (platform::Text* label : labels) label->text.clear();
    // Only the texts differ from the first picture, as the game is not advanced in between.
    Draw();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const platform::Rect r = RectOf(*labels[i]);
        // The limit scales with the label: one that had 250 white pixels must now have fewer than
        // 25.
        EXPECT_LT(Count(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.x + r.width),
                        static_cast<int>(r.y + r.height), White),
                  lit[i] / 10);
    }
}

/// Input given frame by frame: what a window would report.
class FrameInput : public platform::InputSource {
public:
    // One entry is used up by each poll, so a test must advance at least as many frames as it
    // queues for all of them to arrive.
    std::deque<platform::InputEvents> frames;
    // With the queue empty, the events are left as the caller passed them.
    void Poll(platform::InputEvents& events) override {
        if (frames.empty()) return;
        events = frames.front();
        frames.pop_front();
    }
    // Adds frames with default events. They stand in the queue ahead of whatever is added next, so
    // they delay it.
    void Idle(int count) {
        for (int i = 0; i < count; ++i) frames.emplace_back();
    }
    // With `held` false, the press and the release fall in one frame and the pointer ends up; this
    // is a whole tap. With `held` true, a Release has to follow later.
    void Press(glm::vec2 at, bool held) {
        platform::InputEvents e;
        e.pointerDown = held;
        e.pointerPresses = 1;
        e.pointerReleases = held ? 0 : 1;
        e.hasPosition = true;
        e.pointerPosition = at;
        frames.push_back(e);
    }
    // The pointer is down but no new press is counted, so the frame continues the press before it.
    void Hold(glm::vec2 at) {
        platform::InputEvents e;
        e.pointerDown = true;
        e.hasPosition = true;
        e.pointerPosition = at;
        frames.push_back(e);
    }
    // Reports the release with its position and leaves pointerDown at its default.
    void Release(glm::vec2 at) {
        platform::InputEvents e;
        e.pointerReleases = 1;
        e.hasPosition = true;
        e.pointerPosition = at;
        frames.push_back(e);
    }
    void Key(platform::Key key) {
        platform::InputEvents e;
        e.keysPressed.push_back(key);
        frames.push_back(e);
    }
};

TEST_F(GameScreenshot, ClickAtTheButtonsScreenPointPressesIt) {
    Open(-1, 0);
    // Shared, so the test can go on adding frames after the input system has been given the
    // source.
    auto input = std::make_shared<FrameInput>();
    platform::Input::SetSource(input);
    input->Idle(2);
    game().Advance(2);
    // Read only after the two idle frames, once the menu has been advanced.
    const glm::vec2 play = RectOf(*Flow().playButton).center();
    // Press, hold and release are one frame each, which the three frames advanced below use up.
    input->Press(play, true);
    input->Hold(play);
    input->Release(play);
    game().Advance(3);
    EXPECT_FALSE(Flow().IsMenuActive()) << "the play button took the click";
    ASSERT_TRUE(Flow().levelContent);
    EXPECT_EQ(UIManager::CurrentLevel, 0);
}

TEST_F(GameScreenshot, DragOnTheLevelListScrollsItWithoutPressingTheButtonUnderIt) {
    Open(-1, 0);
    auto input = std::make_shared<FrameInput>();
    platform::Input::SetSource(input);
    input->Idle(2);
    game().Advance(2);
    platform::ScrollRect& list = *Flow().scrollRect;
    ASSERT_NEAR(list.verticalNormalizedPosition(), 0, 1e-3) << "the menu shows level 1, at the bottom";
    LevelButton* first = nullptr;
    // Finds the button by its label, not its place in the list, and skips buttons already
    // destroyed.
    for (LevelButton* b : Flow().levelButtonParent->GetComponentsInChildren<LevelButton>())
        if (!b->node().isDestroyed() && b->LevelText->text == "1") first = b;
    ASSERT_NE(first, nullptr);
    const glm::vec2 start = RectOf(*first).center();
    input->Press(start, true);
    // Screen y grows upwards, so subtracting drags down: six steps of 15 pixels, 90 in all. With
    // the press and the release this makes the eight frames advanced below.
    for (int i = 1; i <= 6; ++i) input->Hold(start - glm::vec2(0, 15.0f * static_cast<float>(i)));
    input->Release(start - glm::vec2(0, 90));
    game().Advance(8);
    EXPECT_GT(list.verticalNormalizedPosition(), 0.2f) << "dragging down shows the levels above";
    EXPECT_TRUE(Flow().IsMenuActive()) << "a drag is no click";
    // Back where the game sets it, a tap without a move starts the level, in the frame it lands.
    list.setVerticalNormalizedPosition(0);
    // The rectangle is read again because the drag and the reset moved the list.
    const glm::vec2 now = RectOf(*first).center();
    input->Press(now, false);
    game().Advance(1);
    EXPECT_FALSE(Flow().IsMenuActive());
    EXPECT_EQ(UIManager::CurrentLevel, 0);
}

TEST_F(GameScreenshot, AnyWindowShapeIsFilledAroundThePortraitPlayAreaAndClicksGoThroughIt) {
    struct Case {
        int width, height;
        platform::PortraitBox box;
    };
    // The box is the largest 9:16 area, centred and rounded to whole pixels. For 1000 x 700, 700 *
    // 9 / 16 = 393.75 gives a width of 394, and (1000 - 394) / 2 = 303 the left edge. For 540 x
    // 1200, 540 * 16 / 9 = 960 leaves 120 below.
    for (const Case& c : {Case{1000, 700, {303, 0, 394, 700}}, Case{540, 960, {0, 0, 540, 960}},
                          Case{1920, 1080, {656, 0, 608, 1080}}, Case{540, 1200, {0, 120, 540, 960}}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        width = c.width;
        height = c.height;
        Open(-1, 0.05);
        Shoot();
        const platform::PortraitBox& box = game().screenBox();
        EXPECT_EQ(box.x, c.box.x);
        EXPECT_EQ(box.y, c.box.y);
        EXPECT_EQ(box.width, c.box.width);
        EXPECT_EQ(box.height, c.box.height);
        // The rules see a portrait screen: the camera frames the view it frames on a phone.
        EXPECT_EQ(platform::Screen::width(), box.width);
        EXPECT_EQ(platform::Screen::height(), box.height);
        EXPECT_NEAR(platform::Camera::main()->aspect(), 9.0f / 16.0f, 0.003f);

        // No bars: the picture goes on beside the box.
        auto bar = [](Rgba p) { return p.r < 25 && p.g < 30 && p.b > 25 && p.b < 50; };
        // Dark blue pixels may fill less than a quarter of the strip: for 1000 x 700, fewer than
        // 303 * 700 / 4 = 53025. In a window without a strip there is nothing to count.
        if (box.x > 0) {
            EXPECT_LT(Count(0, 0, box.x, height, bar), box.x * height / 4) << "no pillar left";
        }
        if (box.y > 0) {
            EXPECT_LT(Count(0, 0, width, box.y, bar), width * box.y / 4) << "no bar below";
        }
        // The interface spans the window: its canvas reaches every edge.
        const platform::Rect canvas = RectOf(*Flow().playButton->node().GetComponentInParent<platform::Canvas>());
        // Measured from the box's corner, the canvas starts at a negative offset: for 1000 x 700
        // it runs from -303 to 697, the full 1000.
        EXPECT_NEAR(canvas.x, static_cast<float>(-box.x), 1.0f);
        EXPECT_NEAR(canvas.y, static_cast<float>(-box.y), 1.0f);
        EXPECT_NEAR(canvas.width, static_cast<float>(width), 1.0f);
        EXPECT_NEAR(canvas.height, static_cast<float>(height), 1.0f);
        const platform::Rect play = RectOf(*Flow().playButton);
        EXPECT_GE(box.x + play.x, 0);
        EXPECT_LE(box.x + play.x + play.width, static_cast<float>(width));
        const platform::Rect text = RectOf(*Flow().playText);
        // Layout rectangles start at the box and pixels at the window, so the box's offset is
        // added to both corners.
        EXPECT_GT(Count(box.x + static_cast<int>(text.x), box.y + static_cast<int>(text.y),
                        box.x + static_cast<int>(text.x + text.width), box.y + static_cast<int>(text.y + text.height),
                        White),
                  40)
            << "the play label drawn where the layout puts it";
        const platform::Rect list = RectOf(*Flow().scrollRect);
        EXPECT_GT(Count(box.x + static_cast<int>(list.x), box.y + static_cast<int>(list.y),
                        box.x + static_cast<int>(list.x + list.width), box.y + static_cast<int>(list.y + list.height),
                        White),
                  100)
            << "the level list's labels drawn inside its mask, which clips where the layout puts it";

        // A press on the play button, in window pixels, plays.
        auto input = std::make_shared<FrameInput>();
        platform::Input::SetSource(input);
        input->Idle(1);
        // Input arrives in window pixels while the layout is relative to the box, so the point is
        // converted first. The tests at 540 x 960 can skip this because their box starts at (0,
        // 0).
        input->Press(platform::Input::WindowPointOf(play.center()), false);
        game().Advance(3);
        EXPECT_FALSE(Flow().IsMenuActive()) << "the play button took the click";
    }
}

TEST_F(GameScreenshot, TheMouseWheelScrollsTheLevelListUnderThePointerOnly) {
    Open(-1, 0);
    auto input = std::make_shared<FrameInput>();
    platform::Input::SetSource(input);
    input->Idle(2);
    game().Advance(2);
    platform::ScrollRect& list = *Flow().scrollRect;
    ASSERT_NEAR(list.verticalNormalizedPosition(), 0, 1e-3);
    // Queues one frame and runs it at once, so the list's position can be checked after each turn.
    // The queue must be empty beforehand, or an older frame would be played instead.
    auto turn = [&](glm::vec2 at, float notches) {
        platform::InputEvents e;
        e.hasPosition = true;
        e.pointerPosition = at;
        e.wheel = notches;
        input->frames.push_back(e);
        game().Advance(1);
    };
    // Comes first, while the list is still at 0, so any scrolling from outside the list would
    // show.
    turn(RectOf(*Flow().playButton).center(), 3);
    EXPECT_NEAR(list.verticalNormalizedPosition(), 0, 1e-3) << "the wheel over the play button scrolls nothing";
    const glm::vec2 over = RectOf(list).center();
    turn(over, 2);
    // Kept because the turn back is judged against it: one notch down must lower the position, by
    // whatever amount.
    const float up = list.verticalNormalizedPosition();
    EXPECT_GT(up, 0.05f) << "turning it up shows the levels above";
    turn(over, -1);
    EXPECT_LT(list.verticalNormalizedPosition(), up);
    EXPECT_TRUE(Flow().IsMenuActive()) << "the wheel clicks nothing";
}

}  // namespace
