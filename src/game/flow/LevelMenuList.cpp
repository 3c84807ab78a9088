#include "game/flow/LevelMenuList.h"

#include <string>

#include "game/flow/LevelButton.h"
#include "game/flow/LevelStars.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

std::int32_t LevelMenuList::Build(platform::Node& owner, const platform::TemplateRef<LevelButton>& button,
                                  platform::Node* parent, std::int32_t levels, std::int32_t reached,
                                  const std::function<void(std::int32_t)>& pick) {
    // The old list goes at the end of the frame; a second opening in the same frame
    // finds the first one's buttons here too, so only the last build survives.
    for (LevelButton* old : owner.GetComponentsInChildren<LevelButton>())
        if (!old->node().isDestroyed()) platform::Destroy(old->node());
    std::int32_t starTotal = 0;
    platform::Scene* scene = platform::Scene::Active();
    if (!button || !scene) return starTotal;
    for (std::int32_t a = levels - 1; a >= 0; --a) {
        LevelButton* entry = button.Instantiate(*scene, parent);
        if (!entry) continue;
        if (entry->LevelText) entry->LevelText->text = std::to_string(a + 1);
        // The furthest level has stars only once won (the last level, played again).
        const std::int32_t stars = a <= reached ? LevelStars::Best(a) : 0;
        starTotal += stars;
        if (a == reached) {
            entry->SetCurrent();
            if (stars > 0) entry->SetStars(stars);
        } else if (a < reached) {
            entry->SetPlayed();
            entry->SetStars(stars);
        } else if (entry->Button) {
            entry->Button->interactable = false;
        }
        if (entry->Button) entry->Button->onClick.AddListener([pick, a] { pick(a); });
    }
    return starTotal;
}
