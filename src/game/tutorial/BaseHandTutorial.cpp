/*
 * Runs a tutorial hand widget from its appearance to its destruction. PreAppear resets the scales,
 * places the hand and fades it in, and the end of that fade starts the hand animation;
 * PreDisappear stops the animation, fades out and destroys the node. In between, the text,
 * position and pulse can change. The canvas group carries the fades, the hand container the
 * widget's own scale, and the root the pulse.
 */
#include "game/tutorial/BaseHandTutorial.h"

#include <cctype>

#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/math/Rotation.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Tarnwell {

namespace {
// The appear and disappear fades of every hand widget.
constexpr float kFadeSeconds = 0.15f;
// A pulse rings down within a third of a second.
constexpr float kPulseSeconds = 0.35f;
}  // namespace

// In order, the index moves on before it is read: with three positions and index 0, the next calls
// give entries 1, 2 and 0. The random pick needs an exclusive upper bound, because count is one
// past the last entry.
glm::vec2 BaseHandTutorial::AppearPosition() {
    if (appearPositions.empty()) return {0, 0};
    const int count = static_cast<int>(appearPositions.size());
    if (appearInOrder) {
        currentPositionIndex = (currentPositionIndex + 1) % count;
        return appearPositions[currentPositionIndex];
    }
    return appearPositions[platform::Random::Range(0, count)];
}

// An empty string counts as blank. The cast is needed because std::isspace is undefined for
// negative values, which bytes of non-ASCII text can be where char is signed.
bool BaseHandTutorial::IsBlank(std::string_view value) {
    for (char c : value)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

void BaseHandTutorial::SetScreenRotation(platform::RectTransform& rect, float degrees) {
    rect.node().setLocalRotation(platform::QuaternionFromEuler({0, 0, degrees}));
}

void BaseHandTutorial::SetDefaults() {
    repeatType = Tarnwell::RepeatType::PingPong;
    duration = 1;
    scale = 1;
    rotation = 0;
    delayBetweenLoops = 0.15f;
    ease = platform::Ease::InOutSine;
    textOffset = {0, -100};
    text.clear();
    appearPositions = {{0, 0}};
    appearInOrder = true;
    UpdateImage();
}

// The rect takes over the sprite's pivot, so the rotation set in PreAppear turns the image about
// the point the sprite defines.
void BaseHandTutorial::UpdateImage() {
    platform::Image* image = handImage.get();
    if (!image) return;
    image->SetNativeSize();
    if (image->sprite)
        if (platform::RectTransform* rect = image->rectTransform()) rect->setPivot(image->sprite->normalizedPivot());
}

// The string is stored even without a text area, so PreAppear can apply it again. The punch is a
// tenth of the area's current scale: 0.2 at scale 2.
void BaseHandTutorial::SetText(const std::string& targetText, bool withAnimation) {
    platform::RectTransform* area = textArea ? textArea->rectTransform() : nullptr;
    if (textArea) textArea->node().SetActive(!IsBlank(targetText));
    text = targetText;
    if (textMesh) textMesh->text = targetText;
    if (!area) return;
    if (withAnimation)
        platform::UiTweens::PunchScale(*area, area->node().localScale() * 0.1f, 0.1f, 10, 1);
    area->setAnchoredPosition(textOffset);
}

void BaseHandTutorial::PlaceAt(glm::vec2 position) {
    platform::RectTransform* rect = rectTransform();
    if (!rect) return;
    if (movementType == Tarnwell::MovementType::WhileAnchor) rect->setAnchoredPosition(position);
    else if (movementType == Tarnwell::MovementType::WhilePos) rect->setPosition({position.x, position.y, 0});
}

// Reads the position in the same space as PlaceAt, anchored or not. Without a rect the returned
// tween is empty.
platform::Tween BaseHandTutorial::MoveTo(glm::vec2 position, float seconds) {
    platform::RectTransform* rect = rectTransform();
    if (!rect) return {};
    if (movementType == Tarnwell::MovementType::WhileAnchor) return platform::UiTweens::AnchorPos(*rect, position, seconds);
    return platform::UiTweens::Move(*rect, {position.x, position.y, 0}, seconds);
}

void BaseHandTutorial::PreAppear() {
    node().setLocalScale(glm::vec3(1));
    if (handContainer) handContainer->node().setLocalScale(glm::vec3(scale));
    if (handImage)
        if (platform::RectTransform* rect = handImage->rectTransform()) SetScreenRotation(*rect, rotation);
    PlaceAt(AppearPosition());
    if (platform::CanvasGroup* group = canvasGroup()) {
        // Stops a fade-out still running, whose end would destroy the node.
        platform::Tweens::Kill(*group);
        // Real time: the hand fades in over a frozen game too.
        platform::UiTweens::Fade(*group, 1, kFadeSeconds).SetUpdate(true).OnComplete([this] { PlayHandAnimation(true); });
    }
    if (textArea) {
        if (IsBlank(text)) textArea->node().SetActive(false);
        else SetText(text, false);
    }
}

void BaseHandTutorial::PreDisappear() {
    if (handContainer) platform::Tweens::Kill(*handContainer);
    platform::CanvasGroup* group = canvasGroup();
    if (!group) {
        platform::Destroy(node());
        return;
    }
    // Stops a fade-in still running, whose end would start the hand animation on a leaving hand.
    platform::Tweens::Kill(*group);
    // Game time: a frozen game keeps the faded hand until it runs again.
    platform::UiTweens::Fade(*group, 0, kFadeSeconds).OnComplete([this] { platform::Destroy(node()); });
}

// The punch is relative to the current scale: strength 0.2 at scale 1 swings by 0.2. Starting
// again from a mid-swing scale of 1.1 would make 1.1 the new resting scale, hence the completion
// first.
void BaseHandTutorial::Pulse(float strength) {
    platform::RectTransform* rect = rectTransform();
    if (!rect) return;
    // Completed, not just stopped: a punch ends at the scale it started from.
    pulse.Kill(true);
    pulse = platform::UiTweens::PunchScale(*rect, rect->node().localScale() * strength, kPulseSeconds, 6, 0.5f)
                .SetUpdate(true);
}

// Covers a node destroyed without going through PreDisappear.
void BaseHandTutorial::OnDestroy() {
    if (handContainer) platform::Tweens::Kill(*handContainer);
}

}  // namespace Tarnwell
