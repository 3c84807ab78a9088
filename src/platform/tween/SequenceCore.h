#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/TweenCore.h"

namespace platform::detail {

/// A timeline of tweens and callbacks. Its items are driven by its own position:
/// their update type and pause state are ignored while they belong to it.
class SequenceCore final : public TweenCore {
public:
    SequenceCore();

    struct Item {
        double start = 0;                  ///< seconds into the sequence
        std::shared_ptr<TweenCore> tween;  ///< null for a callback
        std::function<void()> callback;
    };

    /// Puts `tween` at `at` seconds (plus the tween's own delay); false, with an
    /// error in the log, when it cannot be added.
    bool Insert(double at, const std::shared_ptr<TweenCore>& tween);
    bool Append(const std::shared_ptr<TweenCore>& tween) { return Insert(duration, tween); }
    /// Inserts at the start of the last appended, joined or inserted tween.
    bool Join(const std::shared_ptr<TweenCore>& tween) { return Insert(lastInsertTime, tween); }
    void AppendInterval(double seconds);
    void PrependInterval(double seconds);
    void InsertCallback(double at, std::function<void()> callback);

    const std::vector<Item>& Items() const { return items; }
    bool IsSequence() const override { return true; }

protected:
    void Startup() override;
    void Render(double fraction, bool fire) override;
    void RenderStart() override { GotoTime(kBeforeStart, false); }
    void OnLoopStart() override;
    void OnKilled() override;

private:
    /// Before every item, so that items and callbacks at time 0 count as passed
    /// when the sequence starts (or restarts a loop).
    static constexpr double kBeforeStart = -1;

    /// Brings every item to the state of sequence time `t`.
    void GotoTime(double t, bool fire);
    bool CanChange(const char* operation) const;
    void SortItems();

    std::vector<Item> items;  // sorted by start (stable) before the first move
    bool sorted = true;
    double lastInsertTime = 0;
    double lastTime = kBeforeStart;
};

}  // namespace platform::detail
