/*
 * Forwards timeline building to the shared sequence core. Each builder does nothing on an empty
 * handle and returns the handle for chaining, so an item refused by the core does not show in the
 * result.
 */
#include "platform/tween/Sequence.h"

#include "platform/tween/SequenceCore.h"

namespace platform {

Sequence::Sequence(std::shared_ptr<detail::SequenceCore> c) : TweenApi(std::move(c)) {}

// The unchecked cast relies on the constructor accepting nothing but a SequenceCore.
detail::SequenceCore* Sequence::Timeline() const { return static_cast<detail::SequenceCore*>(core.get()); }

Sequence& Sequence::Append(const Tween& tween) {
    if (core) Timeline()->Append(tween.SharedCore());
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (core) Timeline()->Join(tween.SharedCore());
    return *this;
}

Sequence& Sequence::Insert(float seconds, const Tween& tween) {
    if (core) Timeline()->Insert(seconds, tween.SharedCore());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (core) Timeline()->AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (core) Timeline()->PrependInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    // The end is read now, so items appended later do not push this callback back.
    if (core) Timeline()->InsertCallback(Timeline()->duration, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> callback) {
    if (core) Timeline()->InsertCallback(seconds, std::move(callback));
    return *this;
}

}  // namespace platform
