#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>

#include "platform/core/BlockPool.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/ValueTween.h"

namespace platform {

class Object;

/// The tween manager: makes value tweens, delayed calls and sequences, advances
/// every live tween once per frame and kills them by target or id.
///
/// Timing: a tween made (or restarted) during a frame starts moving in the next
/// frame, so its time counts from the frame time at which it was made, like a
/// routine's wait. Game-time tweens follow Time::timeScale; real-time ones
/// (SetUpdate(true)) advance by the real frame delta.
class Tweens {
public:
    /// Animates a value from what `getter` returns when the tween starts to `end`.
    /// T is float, glm::vec2, glm::vec3, glm::vec4, Color or glm::quat (slerp, the
    /// short way). Owners of the value should SetTarget so that it dies with them.
    template <class T>
    static Tween To(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, const T& end, float duration) {
        return Add(std::allocate_shared<detail::ValueTweenCore<T>>(PooledAllocator<detail::ValueTweenCore<T>>{},
                                                                 std::move(getter), std::move(setter), end, duration));
    }

    /// Calls `callback` after `seconds` of game time (of real time with `realTime`).
    /// Killing the handle cancels the call.
    static Tween DelayedCall(float seconds, std::function<void()> callback, bool realTime = false);
    /// An empty sequence that plays from the next frame on.
    static Sequence NewSequence();

    /// Ends every tween whose target or id is `targetOrId`, without completing it
    /// (no final value, no OnComplete); with `complete` each jumps to its end first.
    /// Tweens inside sequences are matched too (their sequence goes on without
    /// them). Returns the number of tweens ended.
    static int Kill(const Object& targetOrId, bool complete = false);
    static int Kill(const Object* targetOrId, bool complete = false);
    /// The same for tweens with this string id.
    static int Kill(std::string_view id, bool complete = false);
    static int KillAll(bool complete = false);
    /// True while a live tween (paused ones included) has this target or id.
    static bool IsTweening(const Object& targetOrId);
    /// Live top-level tweens and sequences.
    static std::size_t ActiveCount();

    /// Advances every live tween: game-time ones by `deltaTime`, real-time ones by
    /// `unscaledDeltaTime`. Called once per frame by the engine.
    static void Update(float deltaTime, float unscaledDeltaTime);

    /// Takes a new tween into the manager (used by the tween makers).
    static Tween Add(std::shared_ptr<detail::TweenCore> tween);

    /// Makes room for `count` value tweens of T alive at once, so that making them
    /// later, in the middle of play, allocates nothing. Call it where allocating is
    /// fine (an object's creation) with what the game will need at most.
    template <class T>
    static void Reserve(std::size_t count) {
        static std::size_t blockBytes = 0;
        if (blockBytes == 0) {
            // Measured once on a real one: the block holds the library's control block too.
            std::allocate_shared<detail::ValueTweenCore<T>>(PooledAllocator<detail::ValueTweenCore<T>>(&blockBytes),
                                                            nullptr, nullptr, T{}, 0.0f);
        }
        BlockPool::Reserve(blockBytes, count);
        ReserveLive(count);
    }

    /// Room for `count` more value tweens of T that a holder may keep alive at once
    /// for as long as it lives (TweenRoom does it): the pool grows now to what all
    /// holders together may need, and keeps that high-water mark. Release gives the
    /// count back, not the memory.
    template <class T>
    static void Hold(std::size_t count) {
        std::size_t& held = HeldCount<T>();
        held += count;
        Reserve<T>(held);
    }
    template <class T>
    static void Release(std::size_t count) {
        std::size_t& held = HeldCount<T>();
        held -= count < held ? count : held;
    }

private:
    /// Value tweens of T that live holders may keep alive at once.
    template <class T>
    static std::size_t& HeldCount() {
        static std::size_t held = 0;
        return held;
    }
    /// Room in the list of live tweens for `count` more than are alive now.
    static void ReserveLive(std::size_t count);
};

}  // namespace platform
