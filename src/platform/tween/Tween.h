#pragma once

#include <memory>
#include <utility>

#include "platform/tween/TweenApi.h"

namespace platform {

/// A handle to a running tween or delayed call (or, converted, a sequence). Empty
/// by default; made by Tweens::To, Tweens::DelayedCall and the NodeTweens helpers.
class Tween : public TweenApi<Tween> {
public:
    Tween() = default;
    /// Wraps a tween made by the tween library.
    explicit Tween(std::shared_ptr<detail::TweenCore> c) : TweenApi(std::move(c)) {}
};

}  // namespace platform
