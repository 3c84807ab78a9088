/*
 * Makes clips and animators readable from content, from the single key up to the component that
 * plays the states. Clips are checked as they are read; an animator's playback position is not
 * declared, so content supplies only its setup.
 */
#include "platform/animation/AnimationTypes.h"

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/content/TypeRegistry.h"

namespace platform {

void RegisterAnimationTypes(TypeRegistry& r) {
    r.Enum<AnimationClip::Property>("AnimatedProperty", {{"Position", AnimationClip::Property::Position},
                                                         {"Rotation", AnimationClip::Property::Rotation},
                                                         {"Scale", AnimationClip::Property::Scale},
                                                         {"Alpha", AnimationClip::Property::Alpha}});
    r.Record<AnimationClip::Key>("AnimationKey")
        .Field("time", &AnimationClip::Key::time)
        .Field("value", &AnimationClip::Key::value);
    r.Record<AnimationClip::Curve>("AnimationCurve")
        .Field("path", &AnimationClip::Curve::path)
        .Field("property", &AnimationClip::Curve::property)
        .Field("keys", &AnimationClip::Curve::keys);
    r.DataAsset<AnimationClip>("AnimationClip")
        .Field("length", &AnimationClip::length)
        .Field("curves", &AnimationClip::curves)
        .AfterRead([](AnimationClip& clip) { return clip.Validate(); });
    // When a clip is set, State::Length() takes the clip's length, so the length given here counts
    // only for states without one.
    r.Record<Animator::State>("AnimatorState")
        .Field("name", &Animator::State::name)
        .Field("length", &Animator::State::length)
        .Field("loop", &Animator::State::loop)
        .Field("clip", &Animator::State::clip);
    // An empty defaultState selects the first state, so the order of states matters.
    r.Component<Animator>("Animator")
        .Field("states", &Animator::states)
        .Field("defaultState", &Animator::defaultState)
        .Field("speed", &Animator::speed);
}

}  // namespace platform
