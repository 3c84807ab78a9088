/*
 * Generates the tutorial hand widgets and their animation as content files, then assembles the
 * canvas that uses them. Write saves the figure-eight clip, loads it back, and then builds, saves
 * and reloads one widget per row of the kind table. The reloaded templates collect in a member
 * list, which BuildCanvas hands to the tutorial service, so Write has to succeed before
 * BuildCanvas is called. The widgets themselves are temporary node trees that last only until
 * their text is written.
 */
#include "TutorialContent.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "Palette.h"
#include "game/tutorial/EightSlideHandTutorial.h"
#include "game/tutorial/HeaderTextTutorial.h"
#include "game/tutorial/SlideHandTutorial.h"
#include "game/tutorial/TapAndHoldHandTutorial.h"
#include "game/tutorial/TapHandTutorial.h"
#include "game/tutorial/TutorialService.h"
#include "platform/content/ContentWriter.h"
#include "platform/content/Template.h"
#include "platform/core/Node.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

using platform::Color;
using platform::Node;
using platform::RectTransform;

namespace {

// One row per widget. The name picks the component in AddKind and also names the template's root
// node; the path is where Write saves the template and loads it from.
struct Kind {
    const char* name;
    const char* path;
};
// Row order is also the order of TemplatePaths and of the template list given to the service.
const Kind kKinds[] = {
    {"SlideHandTutorial", "templates/tutorial/SlideHand.json"},
    {"TapHandTutorial", "templates/tutorial/TapHand.json"},
    {"TapAndHoldHandTutorial", "templates/tutorial/TapAndHoldHand.json"},
    {"EightSlideHandTutorial", "templates/tutorial/EightSlideHand.json"},
    {"HeaderTextTutorial", "templates/tutorial/HeaderText.json"},
};

// Any name not matched above the last line becomes a header widget, so a new row in the table
// needs its own branch here.
Tarnwell::BaseHandTutorial& AddKind(Node& node, const std::string& kind) {
    if (kind == "SlideHandTutorial") return node.AddComponent<Tarnwell::SlideHandTutorial>();
    if (kind == "TapHandTutorial") return node.AddComponent<Tarnwell::TapHandTutorial>();
    if (kind == "TapAndHoldHandTutorial") return node.AddComponent<Tarnwell::TapAndHoldHandTutorial>();
    if (kind == "EightSlideHandTutorial") return node.AddComponent<Tarnwell::EightSlideHandTutorial>();
    return node.AddComponent<Tarnwell::HeaderTextTutorial>();
}

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<std::string>& TutorialContent::TemplatePaths() {
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> out;
        for (const Kind& kind : kKinds) out.emplace_back(kind.path);
        return out;
    }();
    return paths;
}

TutorialContent::TutorialContent(const platform::TypeRegistry& r, SpriteLookup lookup)
    : registry(r), sprites(std::move(lookup)) {
    // Reads the member, because the lookup parameter has already been moved from.
    ui.rounded = sprites("Rounded");
}

std::string TutorialContent::EightClipText(std::string& error) const {
    // One lap of a figure eight in a second: across twice as slowly as up and down.
    platform::AnimationClip clip;
    clip.length = 1;
    // The curve finds its target by node name, so this must match the child BuildWidget creates
    // under the animator's node.
    platform::AnimationClip::Curve path{"HandContainer", platform::AnimationClip::Property::Position, {}};
    constexpr int kKeys = 48;
    // Runs to kKeys inclusive, giving 49 keys: the last, at t = 1, lands on the same point as the
    // first, (0, 0), so the lap closes without a jump. For i = 6, t is 0.125 and a is an eighth of
    // a turn, which gives x = 113.1 and y = 90.
    for (int i = 0; i <= kKeys; ++i) {
        const float t = static_cast<float>(i) / kKeys;
        const float a = glm::two_pi<float>() * t;
        // Rounded to a tenth of a unit, so the file stays short and the same on every run.
        const auto round = [](float v) { return std::round(v * 10) / 10; };
        path.keys.push_back({t, {round(160 * std::sin(a)), round(90 * std::sin(2 * a)), 0}});
    }
    clip.curves.push_back(std::move(path));
    return platform::ContentWriter::Write(clip, registry, error);
}

// Builds one widget tree and points the component's fields at the nodes made here. A banner gets
// no hand, so its handContainer and handImage are not set here.
std::unique_ptr<Node> TutorialContent::BuildWidget(const std::string& kind, bool banner) const {
    auto root = std::make_unique<Node>(kind);
    root->layer = 5;
    RectTransform& rt = RectTransform::Of(*root);
    rt.setSizeDelta(banner ? glm::vec2(980, 200) : glm::vec2(240, 240));
    // Faded in by the widget when it appears.
    root->AddComponent<platform::CanvasGroup>().alpha = banner ? 1 : 0;
    Tarnwell::BaseHandTutorial& widget = AddKind(*root, kind);
    widget.movementType = Tarnwell::MovementType::WhileAnchor;
    if (!banner) {
        RectTransform& container = ui.Rect(*root, "HandContainer", UiKit::centre, {0, 0}, {128, 160});
        widget.handContainer = &container;
        platform::Image& hand = ui.Box(container.node(), "Hand", UiKit::centre, {0, 0}, {128, 160}, kWhite,
                                       sprites("Hand"));
        hand.raycastTarget = false;
        widget.handImage = &hand;
    }
    // The bubble: a dark rounded card under the hand, a yellow banner for the header.
    platform::Image& bubble =
        banner ? ui.Box(*root, "TextArea", UiKit::centre, {0, 0}, {960, 180}, kYellow)
               : ui.Box(*root, "TextArea", UiKit::centre, {0, -100}, {460, 110}, Color(0.08f, 0.11f, 0.22f, 0.92f));
    bubble.raycastTarget = false;
    widget.textArea = &bubble;
    platform::Text& label =
        ui.FillLabel(bubble.node(), "Label", "", banner ? 60 : 44, banner ? kNight : kWhite, true);
    label.raycastTarget = false;
    widget.textMesh = &label;
    // The state is left without a clip; Write fills in the first state once the clip is loaded.
    // The cast holds because AddKind made exactly this type for the same name.
    if (kind == "EightSlideHandTutorial") {
        auto& animator = root->AddComponent<platform::Animator>();
        platform::Animator::State eight;
        eight.name = "Eight";
        animator.states.push_back(eight);
        static_cast<Tarnwell::EightSlideHandTutorial&>(widget).anim = &animator;
    }
    return root;
}

// Stops at the first failure and returns false; files already written stay in place.
bool TutorialContent::Write(const WriteFile& write, const LoadAsset& load, std::string& error) {
    const std::string clipText = EightClipText(error);
    if (clipText.empty() || !write(kEightClip, clipText, error)) return false;
    // The clip is loaded back before any widget is built, so the animator refers to the loaded
    // asset and not to the local one EightClipText wrote out.
    auto clip = std::dynamic_pointer_cast<platform::AnimationClip>(load(kEightClip, error));
    if (!clip) return false;
    templates.clear();
    for (const Kind& kind : kKinds) {
        // The name is wrapped in a string so that the text is compared, not two pointers.
        std::unique_ptr<Node> root = BuildWidget(kind.name, std::string(kind.name) == "HeaderTextTutorial");
        if (auto* animator = root->GetComponent<platform::Animator>()) animator->states[0].clip = clip;
        const std::string text = platform::ContentWriter::WriteTree(*root, nullptr, registry, error, kind.path);
        if (text.empty() || !write(kind.path, text, error)) return false;
        auto templ = std::dynamic_pointer_cast<platform::Template>(load(kind.path, error));
        if (!templ) return false;
        templates.emplace_back(templ);
    }
    return true;
}

// Passes on the template list as it stands at this call; templates written later do not reach this
// service.
Node& TutorialContent::BuildCanvas(Node& root) const {
    Node& canvasNode = root.AddChild("TutorialCanvas");
    canvasNode.layer = 5;
    // Above the game's interface.
    canvasNode.AddComponent<platform::Canvas>().sortingOrder = 10;
    RectTransform::Of(canvasNode);
    // The overlay starts fully transparent, without a sprite, ignoring raycasts and inactive, so
    // it neither shows nor blocks input until it is changed through the service's overlayImage.
    platform::Image& overlay = ui.FillBox(canvasNode, "Overlay", Color(0, 0, 0, 0));
    overlay.sprite.Reset();
    overlay.raycastTarget = false;
    overlay.node().SetActive(false);
    auto& service = canvasNode.AddComponent<Tarnwell::TutorialService>();
    service.handTutorialPrefabs = templates;
    service.overlayImage = &overlay;
    return canvasNode;
}
