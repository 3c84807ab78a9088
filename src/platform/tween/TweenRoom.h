#pragma once

#include <cstddef>

#include "platform/tween/Tweens.h"

namespace platform {

/// Room in the tween pool that an object holds for its own value tweens of T, from
/// the Hold (at its creation, where allocating is fine) until the room goes with
/// the object: making those tweens later, in the middle of play, allocates nothing.
/// A copy holds nothing until it asks for itself.
template <class T>
class TweenRoom {
public:
    TweenRoom() = default;
    TweenRoom(const TweenRoom&) {}
    TweenRoom& operator=(const TweenRoom&) { return *this; }
    ~TweenRoom() { Tweens::Release<T>(held); }

    /// Holds room for `count` tweens of T alive at once (in place of what it held).
    void Hold(std::size_t count) {
        Tweens::Release<T>(held);
        held = count;
        Tweens::Hold<T>(held);
    }

private:
    std::size_t held = 0;
};

}  // namespace platform
