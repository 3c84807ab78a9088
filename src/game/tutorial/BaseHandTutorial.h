#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "game/tutorial/BasePanel.h"
#include "game/tutorial/IHandTutorial.h"
#include "game/tutorial/MovementType.h"
#include "game/tutorial/RepeatType.h"
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace Tarnwell {

/// A pointing-hand widget: a hand picture that animates at a point of the screen
/// with an optional text bubble. Cloned by the tutorial service, configured through
/// its properties, shown with Appear() and removed with Disappear(), after which it
/// destroys itself. The setters only store: values take effect at the next appear
/// or animation cycle.
class BaseHandTutorial : public BasePanel, public IHandTutorial {
public:
    platform::Ref<platform::Image> handImage;
    /// Parent of the hand, scaled and moved by the hand animations, and the
    /// identifier of their sequence.
    platform::Ref<platform::RectTransform> handContainer;
    /// The text bubble, shown only while the text is not blank.
    platform::Ref<platform::Image> textArea;
    platform::Ref<platform::Text> textMesh;
    float duration = 1;
    float scale = 1;
    /// Degrees about the screen normal.
    float rotation = 0;
    float delayBetweenLoops = 0.15f;
    std::string text;
    bool appearInOrder = true;
    Tarnwell::RepeatType repeatType = Tarnwell::RepeatType::PingPong;
    glm::vec2 textOffset{0, -100};
    platform::Ease ease = platform::Ease::InOutSine;
    Tarnwell::MovementType movementType = Tarnwell::MovementType::WhilePos;
    std::vector<glm::vec2> appearPositions{{0, 0}};

    float Duration() const { return duration; }
    void SetDuration(float value) { duration = value; }
    float Scale() const { return scale; }
    void SetScale(float value) { scale = value; }
    float Rotation() const { return rotation; }
    void SetRotation(float value) { rotation = value; }
    float DelayBetweenLoops() const { return delayBetweenLoops; }
    void SetDelayBetweenLoops(float value) { delayBetweenLoops = value; }
    const std::string& Text() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    bool AppearInOrder() const { return appearInOrder; }
    void SetAppearInOrder(bool value) { appearInOrder = value; }
    Tarnwell::RepeatType RepeatType() const { return repeatType; }
    void SetRepeatType(Tarnwell::RepeatType value) { repeatType = value; }
    glm::vec2 TextOffset() const { return textOffset; }
    void SetTextOffset(glm::vec2 value) { textOffset = value; }
    platform::Ease Ease() const { return ease; }
    void SetEase(platform::Ease value) { ease = value; }
    Tarnwell::MovementType MovementType() const { return movementType; }
    void SetMovementType(Tarnwell::MovementType value) { movementType = value; }
    const std::vector<glm::vec2>& AppearPositions() const { return appearPositions; }
    void SetAppearPositions(std::vector<glm::vec2> value) { appearPositions = std::move(value); }
    /// Picks a position: the next in list order (advancing the index, so a new
    /// widget starts at index 1), or a random one; (0, 0) without positions.
    glm::vec2 AppearPosition();
    /// Replaces the positions by this one.
    void SetAppearPosition(glm::vec2 value) { appearPositions = {value}; }
    int CurrentPositionIndex() const { return currentPositionIndex; }

    /// Shows the bubble with `targetText` (hides it for a blank text), with a small
    /// punch when `withAnimation`, and places it at TextOffset.
    virtual void SetText(const std::string& targetText, bool withAnimation);
    virtual void SetDefaults();
    /// Builds and plays one animation of the hand; first called with true when the
    /// appear fade ends.
    virtual void PlayHandAnimation(bool isFirst) = 0;

    /// A short punch of the whole widget in real time, `strength` times its scale at
    /// the peak, so it catches the eye over a frozen game (a tap that missed what it
    /// points at); a pulse under way is cut short first, so the widget always comes
    /// back to its own scale.
    void Pulse(float strength);

    /// Stops the hand animation.
    void OnDestroy() override;

protected:
    void Initialize() override { SetDefaults(); }
    void PreAppear() override;
    void PreDisappear() override;

    /// Places the widget at `position` at once, by its MovementType.
    void PlaceAt(glm::vec2 position);
    /// A tween moving the widget to `position` over `seconds`, by its MovementType.
    platform::Tween MoveTo(glm::vec2 position, float seconds);
    /// Turns a node about the screen normal.
    static void SetScreenRotation(platform::RectTransform& rect, float degrees);
    static bool IsBlank(std::string_view value);

private:
    /// Fits the hand image to its picture: native size, and the picture's pivot.
    void UpdateImage();

    int currentPositionIndex = 0;
    platform::Tween pulse;
};

}  // namespace Tarnwell
