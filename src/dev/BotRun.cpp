#include "dev/BotRun.h"

#include <csignal>
#include <cstdio>
#include <memory>

#include "dev/Bot.h"
#include "dev/LevelRun.h"
#include "dev/TapScript.h"
#include "game/economy/CurrencyData.h"
#include "game/economy/SaveService.h"
#include "game/flow/UIManager.h"
#include "game/levels/LevelContent.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

namespace dev {

namespace {
constexpr int kAttempts = 3;
// A level that neither ends nor lets the bot spend its moves in this time is stuck.
constexpr double kLevelLimit = TapScript::kLongestLevel;

bool Ready(const platform::Ref<platform::Button>& button) {
    return button && button->node().activeInHierarchy() && button->IsInteractable();
}

volatile std::sig_atomic_t stopSignal = 0;
extern "C" void StopOnSignal(int signal) { stopSignal = signal; }

/// While it lives, SIGTERM and SIGINT ask the bot to stop at the next frame, so the
/// process ends through main and the leak check of a sanitizer build still runs.
class StopSignals {
public:
    StopSignals() {
        stopSignal = 0;
        term = std::signal(SIGTERM, StopOnSignal);
        interrupt = std::signal(SIGINT, StopOnSignal);
    }
    ~StopSignals() {
        std::signal(SIGTERM, term);
        std::signal(SIGINT, interrupt);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    void (*term)(int) = SIG_DFL;
    void (*interrupt)(int) = SIG_DFL;
};

/// The line a kill test trusts: printed only once the store's writes for the level
/// (the furthest level reached, the gold) have returned, and only while the store saves.
void PrintSaved(UIManager& flow, int index, const char* how) {
    if (!SaveService::IsSaving()) return;
    std::printf("saved: LEVEL %d (index %d) %s; furthest level index %d, gold %d\n", index + 1, index, how,
                UIManager::LastReachedLevel(), flow.goldCurrency ? flow.goldCurrency->Amount() : 0);
    std::fflush(stdout);
}
}  // namespace

int RunBot(const LevelRun::Setup& setup, int firstLevel) {
    LevelRun run;
    std::string error;
    if (!run.Load(setup, error)) {
        std::fprintf(stderr, "crashroads: %s\n", error.c_str());
        return 2;
    }
    UIManager* flow = run.flow();
    const int count = run.LevelCount();
    const StopSignals stopSignals;
    auto bot = std::make_shared<Bot>();
    run.Frame();  // the menu opens before the first frame
    platform::Input::SetSource(bot);
    flow->OnPlay(firstLevel >= 0 ? firstLevel : UIManager::LastReachedLevel());

    platform::Ref<LevelContent> shown;
    int index = -1, attempt = 0, won = 0, skipped = 0;
    double start = 0;
    bool ended = false, collected = false;
    LevelRun::Result result;
    for (;;) {
        if (stopSignal) {
            std::printf("bot: stopped by signal %d at LEVEL %d of %d: %d won, %d skipped\n",
                        static_cast<int>(stopSignal), index + 1, count, won, skipped);
            return 0;
        }
        run.Frame();
        const double now = platform::Time::unscaledTimeAsDouble();
        if (flow->levelContent.get() != shown.get()) {
            shown = flow->levelContent;
            if (UIManager::CurrentLevel != index) attempt = 0;
            index = UIManager::CurrentLevel;
            ended = false;
            collected = false;
            start = now;
            bot->SetStyle(Bot::StyleOfAttempt(attempt));
            bot->StartLevel(start);
        }
        if (!ended && UIManager::IsLevelEnded) {
            ended = true;
            bot->StopLevel();
            result = run.Snapshot(now - start);
            if (result.won) {
                ++won;
                std::printf("LEVEL %d (index %d): %s, attempt %d, gold %d\n", index + 1, index,
                            LevelRun::Describe(result).c_str(), attempt + 1,
                            flow->goldCurrency ? flow->goldCurrency->Amount() : 0);
                std::fflush(stdout);
            } else {
                ++attempt;
            }
        }
        // The menu leaves the level behind it unended: no win or loss would ever come.
        if (!ended && flow->IsMenuActive()) {
            std::printf("LEVEL %d (index %d): %s, stuck: the menu opened during the level\n", index + 1, index,
                        LevelRun::Describe(run.Snapshot(now - start)).c_str());
            return 1;
        }
        if (now - start > kLevelLimit) {
            std::printf("LEVEL %d (index %d): %s, stuck: the bot found nothing to tap\n", index + 1, index,
                        LevelRun::Describe(run.Snapshot(now - start)).c_str());
            return 1;
        }
        // The win is saved once its screen has opened (the next level unlocked) and its gold
        // is collected; the last level ends the run there.
        if (ended && result.won && !collected && Ready(flow->get)) {
            flow->get->Click();
            collected = true;
            PrintSaved(*flow, index, "won");
            if (index + 1 == count) break;
        }
        if (ended && !result.won && flow->LoseScreen && flow->LoseScreen->activeSelf()) {
            if (attempt < kAttempts) {
                if (Ready(flow->loseReplay)) flow->loseReplay->Click();
                continue;
            }
            const int gold = flow->goldCurrency ? flow->goldCurrency->Amount() : 0;
            if (!Ready(flow->skipLevel)) {
                std::printf("LEVEL %d (index %d): lost %d times (last: %s); %d gold cannot pay the skip\n", index + 1, index, attempt,
                            LevelRun::Describe(result).c_str(), gold);
                return 1;
            }
            std::printf("LEVEL %d (index %d): skipped after %d losses (last: %s), gold %d, skip costs %d\n", index + 1,
                        index, attempt, LevelRun::Describe(result).c_str(), gold, flow->skipLevelCost);
            std::fflush(stdout);
            ++skipped;
            if (index + 1 == count) break;
            flow->skipLevel->Click();
            PrintSaved(*flow, index, "skipped");
        }
    }
    std::printf("bot: reached LEVEL %d of %d: %d won, %d skipped\n", index + 1, count, won, skipped);
    return 0;
}

}  // namespace dev
