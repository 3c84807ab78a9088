// Presses reach interface buttons through the engine's input path, as in the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "frontend/gl/GlScreenCapture.h"
#include "frontend/window/UiClickRouter.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/RenderFixture.h"
#include "support/TempDataFolder.h"

using platform::Color;

namespace {

// A scripted pointer feeds the platform input, the engine's poll hook routes it into the scene,
// and the button's listener counts the clicks. Tests act on the pointer and run frames; they do
// not call the router or the listener themselves.
class ClickThroughInput : public testing_support::RenderFixture {
protected:
    ClickThroughInput() {
        platform::Input::SetSource(script);
        // The hook captures this, so router and scene are looked up at each poll, not when the
        // fixture is built.
        engine->pollInput = [this] { router.Route(*scene); };
        platform::Node& canvasNode = CreateNode("Canvas");
        canvasNode.AddComponent<platform::Canvas>();  // 1080 × 1920 design scaled to the 200 × 200 frame
        platform::Node& n = canvasNode.AddChild("Play");
        auto& rt = platform::RectTransform::Of(n);
        // Both anchors are the same point, so the button's size comes from the size delta alone
        // and not from the canvas width.
        rt.setAnchors({0.5f, 0}, {0.5f, 0});
        rt.setSizeDelta({600, 400});
        rt.setAnchoredPosition({150, 500});
        n.AddComponent<platform::Image>().color = {1, 0.5f, 0, 1};
        button = &n.AddComponent<platform::Button>();
        button->onClick.AddListener([this] { ++clicks; });
    }
    /// The middle of the button on screen, read back from its layout.
    glm::vec2 ButtonPoint() const { return button->node().GetComponent<platform::RectTransform>()->screenRect().center(); }

    // Default member initialisers run before the constructor body, so the source handed to the
    // input there already exists.
    std::shared_ptr<platform::ScriptedInput> script = std::make_shared<platform::ScriptedInput>();
    frontend::UiClickRouter router;
    platform::Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ClickThroughInput, TapOnTheButtonsDrawnPixelsClicksItOnce) {
    // A frame has to be drawn before Pixel has anything to read.
    Frame();
    const glm::vec2 point = ButtonPoint();
    // The point the pointer reports is where the button is drawn.
    EXPECT_TRUE(Near(Pixel(static_cast<int>(point.x), static_cast<int>(point.y)), {1, 0.5f, 0, 1}));
    // The press begins at frame 3 and is held for 4, so the eight steps take in the press, the
    // hold and the release.
    script->TapAtFrame(3, point, 4);
    Step(8);
    EXPECT_EQ(clicks, 1) << "a press held for several frames is one click";
}

TEST_F(ClickThroughInput, TapBesideTheButtonOrOnADisabledOneDoesNothing) {
    const glm::vec2 point = ButtonPoint();
    // Same column as the button but near the edge of the frame, so only the height makes this tap
    // miss.
    script->TapAtFrame(2, {point.x, 5.0f});
    script->TapAtFrame(5, point);
    // The script's frame numbers run on across Step calls: these three steps reach the tap at 2,
    // the next four the tap at 5, and the last four the tap at 10.
    Step(3);
    button->interactable = false;
    Step(4);
    EXPECT_EQ(clicks, 0);
    button->interactable = true;
    script->TapAtFrame(10, point);
    Step(4);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ClickThroughInput, ScreenCaptureWritesTheLastFrameAsPng) {
    testing_support::TempDataFolder folder;
    const std::filesystem::path file = folder.path() / "shot.png";
    frontend::GlScreenCapture capture(*renderer);
    EXPECT_FALSE(capture.CaptureToFile(file)) << "nothing drawn yet";
    EXPECT_TRUE(log.Contains("no frame has been drawn"));
    Frame();
    ASSERT_TRUE(capture.CaptureToFile(file));
    std::ifstream in(file, std::ios::binary);
    // A PNG opens with an 8 byte signature, then the header chunk's 4 byte length and 4 byte type,
    // so the width starts at byte 16 and the height at byte 20.
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    EXPECT_EQ(header[1], 'P');
    // PNG numbers are big-endian: a width of 200 is stored as 0, 0, 0, 200.
    const int w = header[16] << 24 | header[17] << 16 | header[18] << 8 | header[19];
    const int h = header[20] << 24 | header[21] << 16 | header[22] << 8 | header[23];
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
}

/// The pointer resting, held or let go at a point, frame by frame: what a mouse reports.
class PointerAt : public platform::InputSource {
public:
    glm::vec2 point{0, 0};
    bool down = false;
    // Reports the current state and no press or release events; a held button stays down until the
    // test clears the flag.
    void Poll(platform::InputEvents& events) override {
        events.hasPosition = true;
        events.pointerPosition = point;
        events.pointerDown = down;
    }
};

TEST_F(ClickThroughInput, TheButtonUnderThePointerShowsHoverAndPressStates) {
    auto mouse = std::make_shared<PointerAt>();
    platform::Input::SetSource(mouse);
    const glm::vec2 point = ButtonPoint();
    // Runs one frame with the pointer as it is now, then reads the button's middle, even when the
    // pointer is elsewhere.
    auto drawn = [&] {
        Frame();
        return Pixel(static_cast<int>(point.x), static_cast<int>(point.y));
    };
    mouse->point = {point.x, 5.0f};
    const testing_support::Rgba normal = drawn();
    EXPECT_FALSE(button->hovered);
    mouse->point = point;
    const testing_support::Rgba hover = drawn();
    EXPECT_TRUE(button->hovered);
    // Green is compared because the button's colour has it at one half, with room to go both ways;
    // red is already at its maximum.
    EXPECT_GT(hover.g, normal.g + 10) << "brighter under the pointer";
    mouse->down = true;
    const testing_support::Rgba held = drawn();
    EXPECT_TRUE(button->pressed);
    EXPECT_LT(held.g, normal.g - 20) << "darker while held down";
    mouse->down = false;
    drawn();
    EXPECT_FALSE(button->pressed);
    EXPECT_EQ(clicks, 1);
    mouse->point = {point.x, 5.0f};
    EXPECT_EQ(drawn().g, normal.g) << "back to normal once the pointer leaves";
    button->interactable = false;
    mouse->point = point;
    drawn();
    EXPECT_FALSE(button->hovered) << "a disabled button shows no hover";
}

TEST_F(ClickThroughInput, AButtonThatAppearsUnderARestingPointerShowsHoverWithinATenthOfASecond) {
    auto mouse = std::make_shared<PointerAt>();
    platform::Input::SetSource(mouse);
    mouse->point = ButtonPoint();
    button->node().SetActive(false);
    Step(3);
    EXPECT_FALSE(button->hovered);
    button->node().SetActive(true);
    int frames = 0;
    // The limit of 60 keeps the loop from running forever when hover never comes; the check below
    // then fails. Six frames are a tenth of a second at 60 frames a second.
    while (!button->hovered && frames < 60) {
        Frame();
        ++frames;
    }
    EXPECT_LE(frames, 6);
    button->node().SetActive(false);
    // The pointer moves one pixel while the button is hidden and back as it appears, so the
    // position differs in both frames and hover has to show after a single one.
    mouse->point += glm::vec2(1, 0);
    Frame();
    button->node().SetActive(true);
    mouse->point -= glm::vec2(1, 0);
    Frame();
    EXPECT_TRUE(button->hovered) << "a moving pointer is looked at in every frame";
}

}  // namespace
