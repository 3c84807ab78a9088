/*
 * Plays the game through its own controller and logs what changes. Attach must succeed first;
 * without it the other methods do nothing or return zero. Observe runs after each frame: its first
 * call describes the menu and starts a level, and later calls compare the controller with the
 * values remembered here, printing a line when they differ. RunUndo follows Observe and refreshes
 * some of those values, so that a replay is not logged as new play.
 */
#include "dev/GameRun.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "game/flow/PendingUndo.h"
#include "game/economy/CurrencyData.h"
#include "game/economy/CustomizationButton.h"
#include "game/economy/CustomizationManager.h"
#include "game/flow/LevelButton.h"
#include "game/flow/UIManager.h"
#include "game/levels/LevelContent.h"
#include "game/levels/LevelListManager.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace dev {

namespace {
int Gold(const UIManager& flow) { return flow.goldCurrency ? flow.goldCurrency->Amount() : 0; }
std::string Label(const platform::Ref<platform::Text>& text) { return text ? text->text : std::string(); }
bool Shown(const platform::Ref<platform::Node>& node) { return node && node->activeSelf(); }

/// "1 played, 2 current, 3 locked": the menu's list from level 1 on.
std::string LevelList(const UIManager& flow) {
    std::vector<const LevelButton*> buttons;
    if (flow.levelButtonParent)
        for (const LevelButton* b : flow.levelButtonParent->GetComponentsInChildren<LevelButton>())
            if (!b->node().isDestroyed()) buttons.push_back(b);
    std::string list;
    const int reached = UIManager::LastReachedLevel();
    // The buttons are walked backwards because the hierarchy holds the highest level first.
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        const LevelButton& b = **it;
        // Captions count from 1 and level indices from 0: the caption "3" gives index 2, which is
        // "current" when the furthest reached index is 2. A button without a caption gets -1 and
        // so matches no reached level.
        const int index = b.LevelText ? std::atoi(b.LevelText->text.c_str()) - 1 : -1;
        const bool open = b.Button && b.Button->interactable;
        if (!list.empty()) list += ", ";
        list += (b.LevelText ? b.LevelText->text : "?") +
                (!open ? " locked" : index == reached ? " current" : " played");
    }
    return list.empty() ? "none" : list;
}

/// Every skin with its state: selected, unlocked (new while never chosen) or its lock caption.
std::string SkinList(const UIManager& flow) {
    if (!flow.customizationManager) return "none";
    std::string list;
    const std::string selected = CustomizationManager::LastSelectedCustomizationID();
    for (const auto& button : flow.customizationManager->buttons) {
        if (!button) continue;
        if (!list.empty()) list += ", ";
        list += button->ID + " ";
        // A locked skin can also be the stored choice, in which case both words appear. The "new"
        // mark is added to unlocked skins only.
        if (button->IsLocked())
            list += "locked (" + Label(button->lockedText) + ")" + (button->ID == selected ? " selected" : "");
        else
            list += std::string(button->ID == selected ? "selected" : "unlocked") +
                    (button->NeedNotification() ? " new" : "");
    }
    return list.empty() ? "none" : list;
}
}  // namespace

bool GameRun::Attach(platform::Scene& scene) {
    UIManager* found = scene.FindFirstObjectOfType<UIManager>();
    // A controller without a level catalogue is refused, as there would be no level to start.
    if (!found || !found->levelListManager) return false;
    flow.Reset(found);
    return true;
}

double GameRun::RunUndo(std::FILE* out, platform::Engine& engine, float frameTime) {
    UIManager* f = flow.get();
    if (!f || !f->IsUndoPending()) return 0;
    // Both counts are read before the replay, which changes them; the printed line needs the old
    // and the new values.
    const int movesBefore = f->MoveCount;
    const int crashesBefore = f->CrashCount;
    const double took = RunPendingUndo(engine, frameTime);
    // The same level again, not a new start.
    shown = f->levelContent;
    // Without these two updates the next Observe would print the restored counts as a fresh move
    // or crash. The gold is not touched here, so a price not yet logged is still reported by
    // Observe.
    crashes = f->CrashCount;
    moves = f->MoveCount;
    std::fprintf(out, "t=%.2f undo: moves left %d -> %d, crashes %d -> %d, gold %d, errors %d (replayed %.2f s)\n",
                 platform::Time::unscaledTimeAsDouble(), movesBefore, f->MoveCount, crashesBefore, f->CrashCount, Gold(*f),
                 f->ErrorCount, took);
    return took;
}

int GameRun::LevelCount() const {
    const UIManager* f = flow.get();
    return f && f->levelListManager ? static_cast<int>(f->levelListManager->LevelList.size()) : 0;
}

void GameRun::Observe(std::FILE* out, int level, bool tapsToCome) {
    UIManager* f = flow.get();
    if (!f) return;
    const double t = platform::Time::unscaledTimeAsDouble();
    if (!started) {
        // The menu opened before the first frame; play as the play button (or a level button) would.
        started = true;
        std::fprintf(out, "t=%.2f menu: %s, gold %d, levels: %s, new skin badge %s\n", t, Label(f->playText).c_str(),
                     Gold(*f), LevelList(*f).c_str(), Shown(f->skinNotification) ? "on" : "off");
        std::fprintf(out, "t=%.2f skins: %s\n", t, SkinList(*f).c_str());
        // The starting balance is taken before play begins, so gold already owned is not reported
        // as collected.
        gold = Gold(*f);
        f->OnPlay(level >= 0 ? level : UIManager::LastReachedLevel());
    }
    // A start is detected by a change of the content object, not of the level number, so replaying
    // the same level with new content gets its own start line and cleared flags.
    if (f->levelContent.get() != shown.get()) {
        shown = f->levelContent;
        ended = false;
        winShown = loseShown = false;
        crashes = 0;
        // Taking the opening count here keeps the check below from reading the change of level as
        // a move.
        moves = f->MoveCount;
        const LevelContent* content = shown.get();
        std::fprintf(out, "t=%.2f start: %s (index %d) moves %d target %d%s%s, gold %d, furthest level %d\n", t,
                     Label(f->levelText).c_str(), UIManager::CurrentLevel, f->MoveCount, f->crashTarget,
                     content && content->GameMode == ::GameMode::TIME ? ", timed " : "",
                     content && content->GameMode == ::GameMode::TIME ? Label(f->timer).c_str() : "", Gold(*f),
                     UIManager::LastReachedLevel() + 1);
    }
    // Only a drop is printed: from 5 to 4 gives "moves left 4", while a rise is taken over
    // silently on the next line.
    if (f->MoveCount < moves)
        std::fprintf(out, "t=%.2f move: moves left %d, crashes %s\n", t, f->MoveCount, Label(f->crashCountText).c_str());
    moves = f->MoveCount;
    if (f->CrashCount != crashes) {
        crashes = f->CrashCount;
        std::fprintf(out, "t=%.2f crashes %s, moves left %d\n", t, Label(f->crashCountText).c_str(), f->MoveCount);
    }
    // IsLevelEnded stays set over many frames; the ended flag limits the result to one line and
    // one count per level.
    if (UIManager::IsLevelEnded && !ended) {
        ended = true;
        ++endCount;
        // The clock matters only in timed levels. The crash target is tested first, so reaching it
        // in the frame the clock hits 0 still reads as a win.
        const bool timedOut = shown && shown->GameMode == ::GameMode::TIME && f->_timer <= 0;
        if (f->CrashCount >= f->crashTarget)
            std::fprintf(out, "t=%.2f win: %s, crash target reached (%s)\n", t, Label(f->levelText).c_str(),
                         Label(f->crashCountText).c_str());
        else if (timedOut)
            std::fprintf(out, "t=%.2f loss: %s, the clock ran out (%s)\n", t, Label(f->levelText).c_str(),
                         Label(f->crashCountText).c_str());
        else
            std::fprintf(out, "t=%.2f loss: %s, out of moves 5 s after the last one (%s)\n", t,
                         Label(f->levelText).c_str(), Label(f->crashCountText).c_str());
    }
    if (Shown(f->WinScreen) && !winShown) {
        winShown = true;
        std::fprintf(out, "t=%.2f win screen: %s, gold +%s, feature %s from %s\n", t, Label(f->winText).c_str(),
                     Label(f->goldText).c_str(), Label(f->featureName).c_str(), Label(f->featureRatioText).c_str());
    }
    // This is tried again each frame until the button is active and accepts input. While scripted
    // taps are due it is left alone, so the script can press it.
    if (winShown && !tapsToCome && f->get && f->get->node().activeSelf() && f->get->IsInteractable()) {
        // An offered skin is taken before the gold button is pressed, while the win screen is
        // still in play.
        const bool offer = f->selectSkinButton && f->selectSkinButton->node().activeSelf();
        std::fprintf(out, "t=%.2f feature bar: %s %s, skin offered: %s\n", t, Label(f->featureName).c_str(),
                     Label(f->featureRatioText).c_str(), offer ? "yes" : "no");
        if (offer && f->selectSkinButton->Click())
            std::fprintf(out, "t=%.2f skin selected: %s; skins: %s\n", t,
                         CustomizationManager::LastSelectedCustomizationID().c_str(), SkinList(*f).c_str());
        f->get->Click();
    }
    // Paid by the button above or by a scripted tap on either gold button.
    if (Gold(*f) != gold) {
        // The sign tells income from spending: 100 to 150 prints +50, and 150 to 120 prints 30
        // spent. The stored balance moves along, so each change is printed once.
        const int paid = Gold(*f) - gold;
        gold = Gold(*f);
        if (paid > 0) std::fprintf(out, "t=%.2f gold collected: +%d, gold %d\n", t, paid, gold);
        else std::fprintf(out, "t=%.2f gold spent: %d, gold %d\n", t, -paid, gold);
    }
    // The lose screen is only reported; no button is pressed here, so a retry or skip has to come
    // from elsewhere.
    if (Shown(f->LoseScreen) && !loseShown) {
        loseShown = true;
        std::fprintf(out, "t=%.2f lose screen: %s (skip costs %s)\n", t, Label(f->failHeader).c_str(),
                     Label(f->skipLevelCostText).c_str());
    }
}

}  // namespace dev
