/*
 * Follows a game by polling its UIManager once per frame and printing what changed since the last
 * look. Attach must have found the flow; without one, Observe does nothing and LevelCount gives 0.
 * The first Observe starts play, and each new level content resets the marks that the crash, end
 * and screen lines are checked against. It also acts for the player when it collects the gold on
 * the win screen.
 */
#include "app/GameRun.h"

#include <string>

#include "game/economy/CurrencyData.h"
#include "game/flow/UIManager.h"
#include "game/levels/LevelContent.h"
#include "game/levels/LevelListManager.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace app {

namespace {
// The three helpers accept unset references and give 0, an empty text or false, so a scene that
// lacks a label still gets its lines.
int Gold(const UIManager& flow) { return flow.goldCurrency ? flow.goldCurrency->Amount() : 0; }
std::string Label(const platform::Ref<platform::Text>& text) { return text ? text->text : std::string(); }
bool Shown(const platform::Ref<platform::Node>& node) { return node && node->activeSelf(); }
}  // namespace

bool GameRun::Attach(platform::Scene& scene) {
    UIManager* found = scene.FindFirstObjectOfType<UIManager>();
    // Returns before flow is touched, so a failed Attach keeps what an earlier one found.
    if (!found || !found->levelListManager) return false;
    flow.Reset(found);
    return true;
}

int GameRun::LevelCount() const {
    const UIManager* f = flow.get();
    return f && f->levelListManager ? static_cast<int>(f->levelListManager->LevelList.size()) : 0;
}

void GameRun::Observe(std::FILE* out, int level) {
    UIManager* f = flow.get();
    if (!f) return;
    const double t = platform::Time::timeAsDouble();
    if (!started) {
        // The menu opened before the first frame; play as the play button (or a level button) would.
        started = true;
        std::fprintf(out, "t=%.2f menu: %s, gold %d\n", t, Label(f->playText).c_str(), Gold(*f));
        // Here level counts from 1 and OnPlay from 0: level 3 plays index 2, while 0 or less goes
        // on at the furthest level reached.
        f->OnPlay(level > 0 ? level - 1 : UIManager::LastReachedLevel());
    }
    // A start is recognised by a different content object, not by the level's index. The new
    // content may be null, hence the checks on it below.
    if (f->levelContent.get() != shown.get()) {
        shown = f->levelContent;
        ended = false;
        winShown = loseShown = false;
        crashes = 0;
        const LevelContent* content = shown.get();
        std::fprintf(out, "t=%.2f start: %s (index %d) moves %d target %d%s%s, gold %d, furthest level %d\n", t,
                     Label(f->levelText).c_str(), UIManager::CurrentLevel, f->MoveCount, f->crashTarget,
                     content && content->GameMode == ::GameMode::TIME ? ", timed " : "",
                     content && content->GameMode == ::GameMode::TIME ? Label(f->timer).c_str() : "", Gold(*f),
                     UIManager::LastReachedLevel() + 1);
    }
    // Tests for a difference, so several crashes within one frame share one line.
    if (f->CrashCount != crashes) {
        crashes = f->CrashCount;
        std::fprintf(out, "t=%.2f crashes %s, moves left %d\n", t, Label(f->crashCountText).c_str(), f->MoveCount);
    }
    // ended lets one result line through per level, however long IsLevelEnded holds. endCount is
    // not reset at a level start, so it adds up over the run.
    if (UIManager::IsLevelEnded && !ended) {
        ended = true;
        ++endCount;
        const bool timedOut = shown && shown->GameMode == ::GameMode::TIME && f->_timer <= 0;
        // The target is tested before the clock: 5 crashes of 5 with the timer at 0 is a win, 4 of
        // 5 a loss by time.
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
        std::fprintf(out, "t=%.2f win screen: %s, gold +%s\n", t, Label(f->winText).c_str(), Label(f->goldText).c_str());
    }
    // Waits until the win screen has been reported and its button can be pressed. Gold is read
    // after the click, so the line shows the amount as it then stands.
    if (winShown && f->get && f->get->node().activeSelf() && f->get->IsInteractable()) {
        f->get->Click();
        std::fprintf(out, "t=%.2f gold collected: %d\n", t, Gold(*f));
    }
    if (Shown(f->LoseScreen) && !loseShown) {
        loseShown = true;
        std::fprintf(out, "t=%.2f lose screen: %s (skip costs %s)\n", t, Label(f->failHeader).c_str(),
                     Label(f->skipLevelCostText).c_str());
    }
}

}  // namespace app
