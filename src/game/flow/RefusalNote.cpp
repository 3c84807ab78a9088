#include "game/flow/RefusalNote.h"

#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/tween/NodeTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace {
// The note stays this long, then fades; the button's shake swings this far (canvas units).
constexpr float kRefusalSeconds = 1.4f;
constexpr float kRefusalFadeSeconds = 0.4f;
constexpr float kRefusalShake = 22;
}  // namespace

void RefusalNote::Show(platform::CanvasGroup* note, platform::Text* text, platform::Button* button,
                       const std::string& why) {
    if (button) {
        platform::Node& face = button->node();
        // Completed, so a shake cut short leaves the button where it belongs.
        platform::Tweens::Kill(face, true);
        platform::NodeTweens::PunchPosition(face, {kRefusalShake, 0, 0}, 0.4f, 12, 0.6f).SetUpdate(true);
    }
    if (text) text->text = why;
    if (!note) return;
    platform::Tweens::Kill(*note);
    note->alpha = 1;
    note->node().SetActive(true);
    platform::Ref<platform::CanvasGroup> shown(note);
    platform::UiTweens::Fade(*note, 0, kRefusalFadeSeconds)
        .SetDelay(kRefusalSeconds)
        .SetUpdate(true)
        .OnComplete([shown] {
            if (shown) shown->node().SetActive(false);
        });
}
