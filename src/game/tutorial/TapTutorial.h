#pragma once

#include "game/tutorial/BaseTutorial.h"
#include "game/tutorial/TapHandTutorial.h"
#include "platform/core/Node.h"

/// The texts and hands of the first-level car tutorial: a tapping hand over one car,
/// then over another.
class TapTutorial : public BaseTutorial {
public:
    platform::Ref<platform::Node> targetCar1;
    platform::Ref<platform::Node> targetCar2;
    /// The hand shown now; emptied when hidden.
    platform::Ref<Tarnwell::TapHandTutorial> tapHandTutorial;

    /// The first text, with the camera locked.
    void StartTutorial() override;
    void StartMidPhase() override;
    void EndTutorial() override;
    void OnExit() override;

    /// A tapping hand with its fingertip on the first (second) car, a little right
    /// of and below its middle; nothing without that car.
    void ShowHand1();
    void ShowHand2();
    void HideHand();

    /// Where the hand's fingertip goes for `car`, in screen pixels: the middle of the
    /// car's rectangle on the screen plus the hand offset in canvas units (the same
    /// spot of the car at every window size), shortened to stay on the car whatever
    /// the camera. Without a car body or camera, the node's screen point plus the offset.
    glm::vec2 FingertipFor(const platform::Node& car);
    /// Whether a screen point lies on the hand picture shown now.
    bool HandCovers(glm::vec2 point) const;
    /// A tap went elsewhere: the hand and the text pulse, to show where to tap.
    void PulseHand();

    /// The hand's offset from the car's middle on the screen, in canvas units, before
    /// it is shortened to stay on the car.
    static constexpr glm::vec2 handOffset{50, -40};
    /// How far the fingertip may sit from the car's middle: this share of the
    /// smaller half-side of the car's rectangle on the screen, so that it stays on
    /// the car's body however the car is turned.
    static constexpr float onCarShare = 0.4f;

private:
    void ShowHandAt(const platform::Node* car);
};
