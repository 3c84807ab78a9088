#pragma once

#include <functional>
#include <memory>

#include "platform/tween/Tween.h"
#include "platform/tween/TweenApi.h"

namespace platform {

namespace detail {
class SequenceCore;
}

/// A handle to a sequence: a timeline of tweens, intervals and callbacks, made by
/// Tweens::NewSequence(). Build it in the frame it is created (it starts moving in
/// the next one, and its timeline is fixed from then on). Added tweens are driven
/// by the sequence; each may be added once, before it has started.
class Sequence : public TweenApi<Sequence> {
public:
    Sequence() = default;
    /// Wraps a sequence made by the tween library.
    explicit Sequence(std::shared_ptr<detail::SequenceCore> c);

    /// At the end of the timeline (after the tween's own delay, if any).
    Sequence& Append(const Tween& tween);
    /// Together with the last appended, joined or inserted tween (at its start,
    /// not counting that tween's own delay).
    Sequence& Join(const Tween& tween);
    /// At `seconds` from the sequence's start (plus the tween's own delay).
    Sequence& Insert(float seconds, const Tween& tween);
    /// A pause at the end of the timeline.
    Sequence& AppendInterval(float seconds);
    /// A pause before everything already in the timeline.
    Sequence& PrependInterval(float seconds);
    /// Called once each time the sequence passes the current end of the timeline.
    Sequence& AppendCallback(std::function<void()> callback);
    /// Called once each time the sequence passes `seconds`.
    Sequence& InsertCallback(float seconds, std::function<void()> callback);

    /// The same sequence as a plain tween handle (to store it or nest it).
    operator Tween() const { return Tween(core); }

private:
    detail::SequenceCore* Timeline() const;
};

}  // namespace platform
