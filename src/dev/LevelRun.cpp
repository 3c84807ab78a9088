/*
 * Plays one level without a window and reports how it went. Load resets the statics and builds the
 * scene, Play steps it with the caller's input source, and Snapshot turns the game's own counters
 * into a Result. The constructor and destructor bracket this by swapping the log sink and clearing
 * input and routines. Log sink, input, routines and the level-ended flag are shared by the whole
 * process, so two runs alive at once would disturb one another. Load has to succeed before Play.
 */
#include "dev/LevelRun.h"
#include "platform/core/Printable.h"

#include <cstdio>

#include "frontend/window/UiClickRouter.h"
#include "game/GameTypes.h"
#include "game/flow/UIManager.h"
#include "game/levels/LevelContent.h"
#include "game/levels/LevelDifficulty.h"
#include "game/levels/LevelListManager.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Statics.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/routine/Routine.h"
#include "platform/services/Application.h"
#include "platform/services/Services.h"

namespace dev {

LevelRun::LevelRun() {
    // The game's own lines (crashes, chains) stay quiet; errors still reach the terminal.
    previousSink = platform::Log::SetSink([](const platform::LogEntry& entry) {
        if (entry.level >= platform::LogLevel::Warning)
            std::fprintf(stderr, "%s%s\n", entry.level == platform::LogLevel::Error ? "error: " : "warning: ",
                         entry.message.c_str());
    });
}

LevelRun::~LevelRun() {
    // The last events of the run go out before it ends (never waiting on a collector that is down).
    platform::Services::FlushAnalytics(3.0);
    // Put back after the flush, so that whatever the flush logs still passes the run's filter.
    platform::Log::SetSink(previousSink);
    platform::Input::Reset();
    // Routines still waiting (a level's spawn loop) hold their frames until ended.
    platform::Routines::Clear();
}

bool LevelRun::Load(const Setup& wanted, std::string& error) {
    setup = wanted;
    platform::Statics::ResetAll();
    // Seeded before the scene is instantiated, so that random numbers drawn while it loads follow
    // the run's seed too.
    platform::Random::InitState(setup.seed);
    if (!setup.data.empty()) {
        platform::Application::SetDataFolder(setup.data);
        if (!platform::Application::CreateFolder(setup.data)) {
            error = "cannot create the data folder " + platform::Quoted(setup.data, 300);
            return false;
        }
        platform::Services::UseFileBackends(setup.data, setup.collector);
    }
    RegisterGameTypes(platform::TypeRegistry::Global());
    assets = std::make_unique<platform::AssetDatabase>(setup.content);
    if (!assets->Instantiate(setup.scene, world)) {
        error = "cannot load the scene " + platform::Quoted(setup.scene, 300) + " from " + platform::Quoted(setup.content, 300);
        return false;
    }
    UIManager* found = world.FindFirstObjectOfType<UIManager>();
    if (!found || !found->levelListManager) {
        error = platform::Quoted(setup.scene, 300) + " is not a game scene (no game flow with a level catalogue)";
        return false;
    }
    // Set before the range check, because LevelCount() reads the catalogue through this reference.
    controller.Reset(found);
    // With 20 levels, indices 0 to 19 pass and 20 is refused.
    if (setup.level < 0 || setup.level >= LevelCount()) {
        error = "level index " + std::to_string(setup.level) + ": the scene has " + std::to_string(LevelCount()) +
                " levels";
        return false;
    }
    // The callback holds a pointer to this object, which stays good because a LevelRun can be
    // neither copied nor moved.
    engine.pollInput = [this] { router.Route(world); };
    return true;
}

UIManager* LevelRun::flow() const { return controller.get(); }

int LevelRun::LevelCount() const {
    const UIManager* f = flow();
    return f && f->levelListManager ? static_cast<int>(f->levelListManager->LevelList.size()) : 0;
}

std::string LevelRun::DifficultyName(int level) const {
    const UIManager* f = flow();
    if (!f || !f->levelListManager || level < 0 || level >= LevelCount()) return "";
    switch (f->levelListManager->LevelList[static_cast<std::size_t>(level)].LevelDifficulty) {
        case LevelDifficulty::EASY: return "EASY";
        case LevelDifficulty::MEDIUM: return "MEDIUM";
        case LevelDifficulty::HARD: return "HARD";
        case LevelDifficulty::SUPER_EASY: return "SUPER_EASY";
    }
    // Reached when the stored value matches none of the labels; with no default case a compiler
    // can warn about a new enumerator.
    return "?";
}

std::string LevelRun::EnvironmentName(int level) const {
    const UIManager* f = flow();
    if (!f || !f->levelListManager || level < 0 || level >= LevelCount()) return "";
    const LevelListManager& list = *f->levelListManager;
    const LevelContent* content = list.LevelList[static_cast<std::size_t>(level)].LevelContent.get();
    // A level names its environment by an index into the catalogue's EnvList, so missing content
    // or an index outside that list gives an empty name.
    if (!content || content->EnvironmentIndex < 0 ||
        static_cast<std::size_t>(content->EnvironmentIndex) >= list.EnvList().size())
        return "";
    const platform::Node* environment = list.EnvList()[static_cast<std::size_t>(content->EnvironmentIndex)].get();
    return environment ? environment->name : "";
}

std::string LevelRun::Describe(const Result& r) {
    char text[160];
    // "No end" is tested first: won and timedOut are both false in that case, and it would
    // otherwise read as a loss.
    std::snprintf(text, sizeof text, "%s, moves %d/%d, crashes %d/%d, time %.2f s",
                  !r.ended ? "no end" : r.won ? "win" : r.timedOut ? "loss (out of time)" : "loss", r.movesUsed,
                  r.moveBudget, r.crashes, r.target, r.time);
    return text;
}

LevelRun::Result LevelRun::Snapshot(double levelTime) const {
    Result r;
    const UIManager* f = flow();
    if (!f) return r;
    r.ended = UIManager::IsLevelEnded;
    r.crashes = f->CrashCount;
    r.target = f->crashTarget;
    r.moveBudget = f->levelContent ? f->levelContent->MoveCount : 0;
    // The flow's MoveCount holds the moves left: a budget of 3 with 1 left gives 2 used.
    r.movesUsed = r.moveBudget - f->MoveCount;
    // Worked out from the crash count, so a level whose clock runs out with the target met still
    // counts as won, and timedOut below stays false.
    r.won = r.ended && f->CrashCount >= f->crashTarget;
    r.timedOut = r.ended && !r.won && f->levelContent && f->levelContent->GameMode == ::GameMode::TIME &&
                 f->_timer <= 0;
    r.time = levelTime;
    return r;
}

LevelRun::Result LevelRun::Play(platform::InputSource& input, double maxSeconds,
                                const std::function<void(double)>& onStart,
                                const std::function<bool(double)>& afterFrame) {
    UIManager* f = flow();
    if (!f) return {};
    // The menu opens before the first frame; the level starts as its button would start it.
    platform::Input::Reset();
    engine.Frame(setup.frameTime);
    f->OnPlay(setup.level);
    // Read with no frame between it and OnPlay, so level times count from the moment the level was
    // started.
    const double start = platform::Time::unscaledTimeAsDouble();
    if (onStart) onStart(start);
    // The empty deleter leaves the input with the caller, who must keep it alive until Play
    // returns. It is installed after onStart, so a player knows its start time before it is first
    // polled.
    platform::Input::SetSource(std::shared_ptr<platform::InputSource>(&input, [](platform::InputSource*) {}));
    double levelTime = 0;
    // The limit is tested before a frame, so the last one may carry the level time a little past
    // maxSeconds; a limit of 0 plays no frame at all.
    while (levelTime < maxSeconds && !UIManager::IsLevelEnded) {
        engine.Frame(setup.frameTime);
        levelTime = platform::Time::unscaledTimeAsDouble() - start;
        // Stopping here does not end the level, so the Result can have `ended` false although the
        // time limit was not reached.
        if (afterFrame && !afterFrame(levelTime)) break;
    }
    platform::Input::Reset();
    return Snapshot(levelTime);
}

}  // namespace dev
