/*
 * Searches game levels for tap schedules that win, and measures how often simulated players win
 * the same levels. The parent hands jobs to child processes, which load a level, play it and write
 * text lines that ParseOutcome turns back into an Outcome. For each level, waves of schedules grow
 * by one tap at a time until the budget or the ideas run out; the winners are then replayed, best
 * first, until one repeats its result and becomes the replay file. Checker holds this state and
 * must read the catalogue, prepare the output and plan before it drives the jobs and reports.
 */
#include "dev/LevelCheck.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "dev/Bot.h"
#include "dev/ChildPool.h"
#include "dev/LevelRun.h"
#include "dev/NaivePlayer.h"
#include "dev/PanelPlayer.h"
#include "dev/ReplayFile.h"
#include "dev/TapScript.h"
#include "game/GameScene.h"
#include "game/flow/UIManager.h"
#include "game/levels/LevelContent.h"
#include "game/levels/LevelListManager.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"

namespace dev {

namespace {

using Clock = std::chrono::steady_clock;

// Attempts 0, 1 and 2 join the empty schedule in a level's first wave, so a level starts with four
// jobs whatever its budget.
constexpr int kBotAttempts = 3;
constexpr double kFirstWindow = 10;  // seconds of level time searched for the first tap
constexpr double kWindow = 6;        // and for each later one, after the tap before it
constexpr double kGrid = 0.25;       // seconds between looks at the screen
// A 6 s window gives about 25 looks, and looks 0, 4, ... 24 may add plain taps, so one schedule
// branches into at most about 8 + 7 * 2 = 22 next taps.
constexpr int kPromisingPerNode = 8;
constexpr int kPlainPerLook = 2;      // unpromising taps per second of window
constexpr std::size_t kBeam = 64;     // schedules in one wave of a level at most
// 60 runs become jobs of 25, 25 and 10. A larger job loads the level fewer times for its runs, a
// smaller one spreads better over the processes.
constexpr int kNaivePerJob = 25;      // naive runs one child plays, each in a fork of its own
constexpr double kNaiveGrace = 30;    // seconds a naive run may go on after its last possible tap
// The players measured: the naive one (0), then the panel's models in their order.
constexpr std::size_t kPanelModels = std::size(PanelPlayer::kModels);
// Slot p above 0 belongs to kModels[p - 1]. The children's "panel" lines, the tallies and the
// report's columns share this shift by one.
constexpr std::size_t kPlayers = 1 + kPanelModels;
using PerPlayer = std::array<int, kPlayers>;

// One playing of a level. A botAttempt of 0 or more lets the bot choose the taps; -1 plays the
// given ones. With verify set the run goes on to the level's end instead of stopping to offer next
// taps. Plan fills the fields by position, so their order matters.
struct Job {
    std::size_t level = 0;  // index into the searches
    std::vector<TapScript::Tap> taps;
    int botAttempt = -1;
    bool verify = false;
};

// A tap that could have been made at one look at the screen. Looks count from 0 within a run, hits
// above 0 make the tap promising, and car lets NextTaps recognise near repeats.
struct Candidate {
    int look = 0;
    TapScript::Tap tap;
    int hits = 0;
    std::string car;
};

// What one child sent back. A search job fills result, taps and candidates; a naive or panel job
// fills runs, wins and the log lines.
struct Outcome {
    // Needs both a complete "result" line and a child that ended properly. Advance passes over an
    // outcome without it and does not charge it to the budget.
    bool clean = false;
    PerPlayer runs{};
    PerPlayer wins{};
    std::string naiveLines;  // "RUN WON MOVES CRASHES TAPS TIME" per naive run
    struct PanelLine {
        std::size_t player = 0;
        int run = 0;
        std::string text;  // "MODEL RUN WON MOVES CRASHES TAPS TIME"
    };
    std::vector<PanelLine> panelLines;
    LevelRun::Result result;
    std::vector<TapScript::Tap> taps;  // the schedule as played (the bot's own taps)
    std::vector<Candidate> candidates;
};

/// Runs [first, first + count) of a level by one player (0 the naive one, then the panel's).
struct NaiveJob {
    std::size_t level = 0;  // index into the searches
    std::size_t player = 0;
    int first = 0;
    int count = 0;
};

// The state of one level. wave and outcomes run parallel by index, and queued and running jobs
// refer to them by that index, so a wave may be replaced only once pending has reached 0.
struct Search {
    int level = 0;  // index in the catalogue
    std::string difficulty;
    std::string environment;
    std::vector<Job> wave;
    std::vector<Outcome> outcomes;
    std::size_t pending = 0;
    int depth = 0;
    int tried = 0;
    int wins = 0;
    std::vector<Outcome> winners;
    // 0 while the search is on; afterwards one more than the index in winners of the schedule
    // being replayed.
    std::size_t verifying = 0;
    bool searched = false;
    bool done = false;
    // Set once a winner has repeated its result in a verifying run, so wins can be above 0 while
    // this stays false.
    bool won = false;
    int naivePending = 0;  // naive and panel jobs not back yet
    PerPlayer playerRuns{};
    PerPlayer playerWins{};
    Outcome best;
    // Plan sets started before Drive begins, so the time between the two includes waiting for a
    // free process as well as play.
    Clock::time_point started{}, finished{};
};

// The children and the written replay both take the scene from here, so a replay names the scene
// it was found in.
std::string Setup(const CheckSettings& options) { return options.scene.empty() ? kGameScene : options.scene; }

// On failure the reason goes down the stream the parent reads, as an "error" line, and the parent
// repeats it on stderr.
bool LoadLevel(const CheckSettings& options, int level, LevelRun& run, std::FILE* out) {
    LevelRun::Setup setup;
    setup.content = options.content;
    setup.scene = Setup(options);
    setup.level = level;
    setup.seed = options.seed;
    setup.frameTime = options.frameTime;
    std::string error;
    if (run.Load(setup, error)) return true;
    std::fprintf(out, "error %s\n", error.c_str());
    return false;
}

// ParseOutcome reads these fields back by position, so both must change together. Six decimals
// keep the time far finer than the 1e-3 s that verification allows.
void PrintResult(std::FILE* out, const LevelRun::Result& r) {
    std::fprintf(out, "result %d %d %d %d %d %d %d %.6f\n", r.ended, r.won, r.timedOut, r.movesUsed, r.moveBudget,
                 r.crashes, r.target, r.time);
}

// The parent sees the rounded values: a bot tap at 3.14159 s comes back as 3.1416. Verification
// plays those same rounded taps, so a win that hangs on the lost digits is not accepted.
void PrintTap(std::FILE* out, const TapScript::Tap& tap) {
    std::fprintf(out, "tap %.4f %.2f %.2f\n", tap.time, static_cast<double>(tap.point.x),
                 static_cast<double>(tap.point.y));
}

// In the child: the catalogue's size and labels.
void ProbeCatalogue(const CheckSettings& options, std::FILE* out) {
    // Level 0 is loaded just to reach the catalogue. The "levels" line must come before the
    // labels, because ReadCatalogue sizes its lists from it.
    LevelRun run;
    if (!LoadLevel(options, 0, run, out)) return;
    std::fprintf(out, "levels %d\n", run.LevelCount());
    for (int i = 0; i < run.LevelCount(); ++i) {
        std::fprintf(out, "difficulty %d %s\n", i, run.DifficultyName(i).c_str());
        std::fprintf(out, "environment %d %s\n", i, run.EnvironmentName(i).c_str());
    }
}

// The level times at which a run spent each move and reached each crash, for the logs:
// "MOVE_TIMES CRASH_TIMES", each a comma list or "-". With them one run at a high target
// and budget tells how it would have gone with any smaller ones.
class RunTimeline {
public:
    // The flow is borrowed and must outlive the timeline. With a null flow nothing is recorded and
    // Text gives "- -".
    explicit RunTimeline(const UIManager* theFlow) : flow(theFlow) {}
    // Compares the flow's counters with those last seen, so a change gets the time of the first
    // call that notices it. The result is true on both paths: the timeline watches a run and does
    // not end it.
    bool operator()(double levelTime) {
        if (!flow) return true;
        // The first call takes the current move count as its base; starting from 0 would make the
        // budget look like an undo.
        if (!started) {
            started = true;
            seenMoves = flow->MoveCount;
        }
        // One entry per move even when several go between two calls: a count falling from 12 to 10
        // at 3.2 s adds "3.20,3.20".
        while (seenMoves > flow->MoveCount) {
            --seenMoves;
            moves += (moves.empty() ? "" : ",") + Format(levelTime);
        }
        if (seenMoves < flow->MoveCount) seenMoves = flow->MoveCount;  // an undo, or the level's start
        while (seenCrashes < flow->CrashCount) {
            ++seenCrashes;
            crashes += (crashes.empty() ? "" : ",") + Format(levelTime);
        }
        return true;
    }
    // Two moves and no crash give "3.20,5.75 -". The dash keeps the number of columns fixed for
    // whoever splits the line on spaces.
    std::string Text() const { return (moves.empty() ? "-" : moves) + ' ' + (crashes.empty() ? "-" : crashes); }

private:
    static std::string Format(double t) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", t);
        return text;
    }
    const UIManager* flow;
    bool started = false;
    int seenMoves = 0;
    int seenCrashes = 0;
    std::string moves, crashes;
};

// In the child: naive runs of one level. The level is loaded once; each run plays in a
// fork of the loaded process, so every run starts from the same untouched level.
void PlayNaive(const CheckSettings& options, const NaiveJob& job, int level, std::FILE* out) {
    LevelRun run;
    if (!LoadLevel(options, level, run, out)) return;
    // One slot makes the runs of this job follow each other; the parallel work comes from the
    // parent's pool, which runs several such jobs at once.
    ChildPool one(1);
    for (int i = job.first; i < job.first + job.count; ++i) {
        const bool started = one.Start(i, [&](std::FILE* runOut) {
            // Run i plays the same way on every level and every check: seeds fixed by i.
            const std::uint64_t seed = options.seed + static_cast<std::uint64_t>(i) + 1;
            // Seeded inside the fork and before Play, so run i does not depend on which runs the
            // job played earlier. With a base seed of 100, run 0 uses 101 and run 7 uses 108.
            platform::Random::InitState(seed);
            const UIManager* flow = run.flow();
            const LevelContent* content =
                flow && flow->levelListManager
                    ? flow->levelListManager->LevelList[static_cast<std::size_t>(level)].LevelContent.get()
                    : nullptr;
            // Without content the budget falls back to 0, which still leaves the player a limit
            // above zero through the grace time.
            const int budget = content ? content->MoveCount : 0;
            if (job.player > 0) {
                // Run i of every model meets the traffic of the naive run i, with taps of its own.
                const PanelPlayer::Model model = PanelPlayer::kModels[job.player - 1];
                // The model's number is mixed into the seed, so two models on the same run number
                // start from different seeds while the traffic seed stays equal.
                PanelPlayer player(model, (seed * 0x9E3779B97F4A7C15ull) ^ (0xD1B54A32D192ED03ull * job.player));
                const double limit = PanelPlayer::LastTap(model, budget) + kNaiveGrace;
                RunTimeline timeline(flow);
                // std::ref hands over this very timeline; a copy would collect the times and leave
                // the one printed below empty.
                const LevelRun::Result r = run.Play(
                    player, limit, [&player](double start) { player.StartLevel(start); }, std::ref(timeline));
                // ParseOutcome reads the player, the run and the win, and passes the remaining
                // fields on as text, so new columns belong after those three. The header in
                // Checker::Report must name them too.
                std::fprintf(runOut, "panel %zu %d %d %d %d %d %.3f %s\n", job.player, i, r.won, r.movesUsed,
                             r.crashes, static_cast<int>(player.taps().size()), r.time, timeline.Text().c_str());
                return;
            }
            NaivePlayer player(seed * 0x9E3779B97F4A7C15ull);
            // A budget of 10 moves allows 11 of the longest waits plus 30 s, so the limit grows
            // with the moves the player can spend.
            const double limit = (budget + 1) * NaivePlayer::kLongestWait + kNaiveGrace;
            RunTimeline timeline(flow);
            const LevelRun::Result r =
                run.Play(player, limit, [&player](double start) { player.StartLevel(start); }, std::ref(timeline));
            std::fprintf(runOut, "naive %d %d %d %d %d %.3f %s\n", i, r.won, r.movesUsed, r.crashes,
                         static_cast<int>(player.taps().size()), r.time, timeline.Text().c_str());
        });
        int id = 0;
        bool clean = false;
        std::string text;
        // Next waits for the run just started before another begins. If either call fails, the
        // lines already written stay and the rest of this job's runs are given up.
        if (!started || !one.Next(id, text, clean)) {
            std::fprintf(out, "error cannot start a naive run\n");
            return;
        }
        // A run that ended badly adds neither a run nor a win, so the shares are taken over
        // completed runs.
        if (clean) std::fputs(text.c_str(), out);
    }
}

// In the child: one schedule played, and what the screen offers for the next tap.
void PlaySchedule(const CheckSettings& options, const Job& job, int level, std::FILE* out) {
    // A schedule with moves left is stopped when its window closes, in the middle of the level.
    // That leaves ended false, which is how Advance knows the schedule can be extended by another
    // tap.
    LevelRun run;
    if (!LoadLevel(options, level, run, out)) return;
    // The bot's run offers no candidates, so a losing one is a dead end for the search. Its taps
    // are printed so that a winning one can be replayed as a plain script.
    if (job.botAttempt >= 0) {
        Bot bot(Bot::StyleOfAttempt(job.botAttempt));
        const LevelRun::Result r = run.Play(bot, TapScript::kLongestLevel, [&bot](double start) { bot.StartLevel(start); }, nullptr);
        PrintResult(out, r);
        for (const TapScript::Tap& tap : bot.taps()) PrintTap(out, tap);
        return;
    }
    TapScript script;
    double last = 0;
    for (const TapScript::Tap& tap : job.taps) {
        script.Add(tap);
        last = std::max(last, tap.time);
    }
    // After a last tap at 4.0 s the looks run from 4.1 to 10.1 s; with no taps yet they run from 0
    // to 10 s. The 0.1 s gap keeps the next tap behind the last one, so a schedule stays in order
    // of time.
    const double from = job.taps.empty() ? 0 : last + 0.1;
    const double until = from + (job.taps.empty() ? kFirstWindow : kWindow);
    double nextLook = from;
    int look = 0;
    const UIManager* flow = run.flow();
    const Bot::Style style = Bot::StyleOfAttempt(0);
    const double half = 0.5 * run.frameTime();
    // Taps are kept in level time, and the start callback gives the script the moment from which
    // they count. The limit of 60 s after the last tap bounds the runs that are not cut off by
    // their window.
    const LevelRun::Result r = run.Play(
        script, last + 60, [&script](double start) { script.timeOffset = start; },
        [&](double levelTime) {
            // With the moves spent there is no next tap to look for, but crashes may still follow,
            // so the run goes on to show whether it wins.
            const bool movesLeft = flow->MoveCount > 0;
            if (job.verify || !movesLeft) return true;  // play on to the level's end
            // Stopping here saves the rest of the level: a schedule that taps later is a job of
            // its own, grown from the candidates collected so far.
            if (levelTime > until) return false;       // the next tap is another schedule's
            // The small margin absorbs rounding in summed times, so a look due at 4.35 s is not
            // put off by a frame.
            if (levelTime + 1e-9 < nextLook) return true;
            nextLook += kGrid;
            const platform::Camera* camera = platform::Camera::main();
            // The grid has already moved on at this point but the look number has not, so a
            // skipped moment leaves no gap in the numbering.
            if (!camera || UIManager::IsLevelEnded) return true;
            // The tap is set half a frame before this look. Rounding to four decimals shifts it by
            // at most 0.00005 s, far less than that half frame at 60 frames a second, so it stays
            // between the two frames.
            for (const Bot::Candidate& c : Bot::Look(run.scene(), *camera, style))
                std::fprintf(out, "cand %d %.4f %.2f %.2f %d %s\n", look, levelTime - half,
                             static_cast<double>(c.point.x), static_cast<double>(c.point.y), c.hits, c.car.c_str());
            ++look;
            return true;
        });
    PrintResult(out, r);
    for (const TapScript::Tap& tap : job.taps) PrintTap(out, tap);
}

// Reads the lines a child wrote, chosen by their first word; lines with another first word are
// ignored. A child that died half way still yields the lines that arrived, but its outcome does
// not count as clean.
Outcome ParseOutcome(const std::string& text, bool clean) {
    Outcome o;
    o.clean = false;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string key;
        in >> key;
        if (key == "result") {
            int ended = 0, won = 0, timedOut = 0;
            LevelRun::Result& r = o.result;
            // The flags go through ints because they were printed as 0 or 1. A line cut short
            // fails the test and leaves the outcome marked as not clean.
            if (in >> ended >> won >> timedOut >> r.movesUsed >> r.moveBudget >> r.crashes >> r.target >> r.time) {
                r.ended = ended;
                r.won = won;
                r.timedOut = timedOut;
                o.clean = clean;
            }
        } else if (key == "tap") {
            TapScript::Tap tap;
            in >> tap.time >> tap.point.x >> tap.point.y;
            o.taps.push_back(tap);
        } else if (key == "cand") {
            Candidate c;
            in >> c.look >> c.tap.time >> c.tap.point.x >> c.tap.point.y >> c.hits;
            // Takes the rest of the line, so a car's name may contain spaces; this is why the name
            // is printed last.
            std::getline(in >> std::ws, c.car);
            o.candidates.push_back(c);
        } else if (key == "naive") {
            int run = 0, won = 0;
            if (in >> run >> won) {
                ++o.runs[0];
                o.wins[0] += won != 0;
                // Drops the six characters of "naive ": "naive 7 1 12 ..." is kept as "7 1 12
                // ...".
                o.naiveLines += line.substr(6) + "\n";
            }
        } else if (key == "panel") {
            std::size_t player = 0;
            int run = 0, won = 0;
            // The player number indexes the tallies and kModels, so one outside 1 to kPlayers - 1
            // is dropped.
            if (in >> player >> run >> won && player >= 1 && player < kPlayers) {
                ++o.runs[player];
                o.wins[player] += won != 0;
                std::string rest;
                // The rest still begins with the space that followed the win flag, so none is
                // added where the text is put together.
                std::getline(in, rest);
                o.panelLines.push_back({player, run,
                                        std::string(PanelPlayer::Key(PanelPlayer::kModels[player - 1])) + ' ' +
                                            std::to_string(run) + ' ' + std::to_string(won) + rest});
            }
        } else if (key == "error") {
            std::fprintf(stderr, "crashroads: %s\n", line.substr(6).c_str());
        }
    }
    return o;
}

/// The taps worth trying after a schedule: the promising ones (one per car and 0.75 s),
/// then a few plain ones each second, so that a level the look-ahead misreads still gets
/// searched.
std::vector<TapScript::Tap> NextTaps(const std::vector<Candidate>& candidates) {
    std::vector<const Candidate*> promising;
    for (const Candidate& c : candidates)
        if (c.hits > 0) promising.push_back(&c);
    // More hits go first, then the earlier tap: 3 hits at 5 s come before 1 hit at 2 s. The order
    // matters twice, for the limit below and for the round robin in Advance, which takes low ranks
    // first.
    std::stable_sort(promising.begin(), promising.end(), [](const Candidate* a, const Candidate* b) {
        if (a->hits != b->hits) return a->hits > b->hits;
        return a->tap.time < b->tap.time;
    });
    std::vector<TapScript::Tap> taps;
    std::vector<std::pair<std::string, double>> kept;
    // Compares with what both passes have kept, so a plain tap is also refused within 0.75 s of a
    // promising one on the same car. A tap on car A at 2.0 s rules out A at 2.5 s but not at 2.75
    // s.
    auto near = [&](const Candidate& c) {
        for (const auto& [car, time] : kept)
            if (car == c.car && std::fabs(time - c.tap.time) < 0.75) return true;
        return false;
    };
    for (const Candidate* c : promising) {
        if (static_cast<int>(taps.size()) >= kPromisingPerNode) break;
        if (near(*c)) continue;
        kept.emplace_back(c->car, c->tap.time);
        taps.push_back(c->tap);
    }
    // With a grid of 0.25 s this is 4, so looks 0, 4, 8 and so on supply the plain taps.
    const int looksPerSecond = static_cast<int>(std::lround(1.0 / kGrid));
    int lastLook = -1, onLook = 0;
    for (const Candidate& c : candidates) {
        // A promising tap passed over by the first loop is not taken up again here as a plain one.
        if (c.look % looksPerSecond != 0 || c.hits > 0) continue;
        if (c.look != lastLook) lastLook = c.look, onLook = 0;
        // The count rises before the nearness test, so a near repeat uses up one of the look's two
        // places.
        if (onLook++ >= kPlainPerLook || near(c)) continue;
        kept.emplace_back(c.car, c.tap.time);
        taps.push_back(c.tap);
    }
    return taps;
}

// Fewer moves win over an earlier finish: 9 moves in 40 s come before 10 moves in 20 s. Time
// decides between equal move counts.
bool Better(const Outcome& a, const Outcome& b) {
    if (a.result.movesUsed != b.result.movesUsed) return a.result.movesUsed < b.result.movesUsed;
    return a.result.time < b.result.time - 1e-6;
}

class Checker {
public:
    // The options are held by reference and must outlive the checker. A job count of 0 or less
    // means one process per core.
    explicit Checker(const CheckSettings& theOptions)
        : options(theOptions), pool(theOptions.jobs > 0 ? theOptions.jobs : ChildPool::Cores()) {}

    int Run();

private:
    /// The catalogue's level count, difficulties and environments, read in a child; false
    /// when it cannot be read.
    bool ReadCatalogue(int& count, std::vector<std::string>& difficulties, std::vector<std::string>& environments);
    /// The logs and the replays' folder, tried before any level is played; false (said
    /// why) when one cannot be written.
    bool PrepareOutput();
    /// A search and its naive and panel runs for each level.
    void Plan(const std::vector<int>& levels, const std::vector<std::string>& difficulties,
              const std::vector<std::string>& environments);
    /// Runs every job to its end; false when a child cannot be started.
    bool Drive();
    void TakeNaive(std::size_t s, const std::string& output, bool clean);
    void Queue(std::size_t s, std::vector<Job> jobs);
    void Advance(std::size_t s);
    void StartVerify(std::size_t s);
    void Finish(std::size_t s);
    void LevelDone(std::size_t s);
    void Progress(bool force);
    void Report();

    const CheckSettings& options;
    ChildPool pool;
    std::vector<Search> searches;
    // Holds indexes rather than pointers, so an entry is valid as long as its search's wave is not
    // replaced.
    std::deque<std::pair<std::size_t, std::size_t>> queue;  // search, job in its wave
    std::deque<NaiveJob> naiveQueue;  // started when no search job waits
    int tried = 0;
    int naivePlayed = 0;
    int panelPlayed = 0;
    bool naiveLogging = false;
    std::string naiveLog;  // written whole once the check ends
    bool playerLogging = false;
    // Sorted by level, model and run when written: the same log however the runs were spread.
    std::vector<std::pair<int, Outcome::PanelLine>> playerLog;
    bool outputLost = false;  // a replay, the table or the naive log could not be written
    int levelsDone = 0;
    Clock::time_point lastProgress{};
    Clock::time_point begun = Clock::now();
};

// Starts a new wave for a level. It may be called only when no job of the previous wave is queued
// or running, since their indexes would then point into the new one.
void Checker::Queue(std::size_t s, std::vector<Job> jobs) {
    Search& search = searches[s];
    search.wave = std::move(jobs);
    // Fresh outcomes, one slot per job, so nothing of the last wave can be taken for a result of
    // this one.
    search.outcomes.assign(search.wave.size(), {});
    search.pending = search.wave.size();
    for (std::size_t j = 0; j < search.wave.size(); ++j) queue.emplace_back(s, j);
    if (search.wave.empty()) Finish(s);
}

// Called when the last job of a wave is back. While searching it gathers the winners and grows the
// unfinished schedules by one tap; while verifying it accepts the replayed winner or passes to the
// next. Finding a winner does not end the search, because the share of winning schedules is
// reported too.
void Checker::Advance(std::size_t s) {
    Search& search = searches[s];
    if (search.verifying > 0) {
        // The chosen schedule, played as its replay will be: it must win the same way.
        const Outcome& played = search.outcomes.front();
        const Outcome& expected = search.winners[search.verifying - 1];
        // The time may differ by less than a millisecond, but moves and crashes must match
        // exactly, because the replay file records all three as expected values.
        if (played.clean && played.result.won && played.result.movesUsed == expected.result.movesUsed &&
            played.result.crashes == expected.result.crashes &&
            std::fabs(played.result.time - expected.result.time) < 1e-3) {
            search.won = true;
            search.best = played;
            search.best.taps = expected.taps;
            Finish(s);
            return;
        }
        // A winner that did not repeat its result is given up and the next best is tried; when
        // none is left the level counts as not won.
        StartVerify(s);
        return;
    }
    std::vector<const Outcome*> open;
    for (std::size_t j = 0; j < search.wave.size(); ++j) {
        Outcome& o = search.outcomes[j];
        if (!o.clean) continue;
        ++search.tried;
        ++tried;
        if (o.result.won) {
            ++search.wins;
            // The child prints its taps back, so this matters for a list that came back empty.
            if (o.taps.empty()) o.taps = search.wave[j].taps;
            search.winners.push_back(o);
        } else if (search.wave[j].botAttempt < 0 && !o.result.ended && o.result.movesUsed < o.result.moveBudget) {
            // The pointers lead into search.outcomes, which Queue resets. The new jobs below copy
            // the taps they need, so the list must not be used after that call.
            open.push_back(&o);
        }
    }
    // Schedules that have caused the most crashes go on first.
    std::stable_sort(open.begin(), open.end(),
                     [](const Outcome* a, const Outcome* b) { return a->result.crashes > b->result.crashes; });
    std::vector<std::vector<TapScript::Tap>> children;
    // Entry i holds the next taps of open[i], best first; the two lists must keep the same order.
    for (const Outcome* o : open) children.push_back(NextTaps(o->candidates));
    std::vector<Job> next;
    // With a budget of 300 and 270 tried, 30 places are left and the wave is held to 30 instead of
    // 64. The first wave can exceed a very small budget, hence the floor at 0.
    const std::size_t room = static_cast<std::size_t>(std::max(0, options.budget - search.tried));
    const std::size_t cap = std::min(kBeam, room);
    // Round robin over the open schedules, so each gets its best few before any its tenth.
    for (std::size_t rank = 0; next.size() < cap; ++rank) {
        // Tells a rank that no schedule reaches from a wave that is full. With 30 schedules of
        // three or more taps and 64 places, ranks 0 and 1 go to all 30 and rank 2 to the first
        // four.
        bool any = false;
        for (std::size_t i = 0; i < open.size() && next.size() < cap; ++i) {
            if (rank >= children[i].size()) continue;
            any = true;
            Job job;
            job.level = s;
            job.taps = open[i]->taps;
            job.taps.push_back(children[i][rank]);
            next.push_back(job);
        }
        if (!any) break;
    }
    ++search.depth;
    // Reached when no schedule is open, none offers a tap, or the budget is spent. The winners are
    // sorted just this once, because verifying addresses them by index from here on.
    if (next.empty()) {
        std::stable_sort(search.winners.begin(), search.winners.end(), Better);
        StartVerify(s);
        return;
    }
    Queue(s, std::move(next));
}

// Queues the next winner as a wave of one job, so its result arrives in Advance like that of any
// wave. With no winner left the level finishes without a win.
void Checker::StartVerify(std::size_t s) {
    Search& search = searches[s];
    if (search.verifying >= search.winners.size()) {
        Finish(s);
        return;
    }
    Job job;
    job.level = s;
    job.taps = search.winners[search.verifying].taps;
    job.verify = true;
    // Raised before the job is queued, so Advance finds the winner it must compare with at
    // verifying - 1.
    ++search.verifying;
    Queue(s, {job});
}

// Ends the search of a level: writes its replay, or removes an old one, then lets LevelDone see
// whether the simulated players are finished too.
void Checker::Finish(std::size_t s) {
    Search& search = searches[s];
    if (search.searched) return;
    search.searched = true;
    const std::filesystem::path file =
        std::filesystem::path(options.out) / [&] {
            char name[32];
            // The name uses the index from 0, while the messages count from 1: Level03.txt belongs
            // to LEVEL 4.
            std::snprintf(name, sizeof name, "Level%02d.txt", search.level);
            return std::string(name);
        }();
    std::error_code ec;
    if (!search.won) {
        // A stale replay of a level that no longer wins must not pass for a check.
        std::filesystem::remove(file, ec);
    } else {
        ReplayFile replay;
        replay.scene = Setup(options);
        replay.level = search.level;
        replay.seed = options.seed;
        // The screen size goes into the replay because taps are points on the screen.
        replay.width = platform::Screen::width();
        replay.height = platform::Screen::height();
        replay.expectWin = true;
        replay.expectMoves = search.best.result.movesUsed;
        replay.expectCrashes = search.best.result.crashes;
        replay.expectTime = search.best.result.time;
        replay.taps = search.best.taps;
        std::string error;
        if (!replay.Write(file.string(), error)) {
            std::fprintf(stderr, "crashroads: %s\n", error.c_str());
            // The level stays won and the check goes on, but Run ends with 2.
            outputLost = true;
        }
    }
    LevelDone(s);
}

// A level without runs gives 0, which looks like a player who lost them all, so callers that print
// a share test the run count when the two must differ.
double Share(const Search& s, std::size_t player) {
    return s.playerRuns[player] > 0 ? static_cast<double>(s.playerWins[player]) / s.playerRuns[player] : 0;
}
double NaiveShare(const Search& s) { return Share(s, 0); }

/// "; random points 40%, eager 12%, ... of 100 runs each", or nothing without panel runs.
std::string PanelShares(const Search& s) {
    // Plan gives the models equal numbers of runs, so the first model's count stands for the whole
    // panel, here and in the closing "of ... runs each".
    if (s.playerRuns[1] == 0) return "";
    std::string text = ";";
    for (std::size_t p = 1; p < kPlayers; ++p) {
        char part[64];
        std::snprintf(part, sizeof part, "%s %s %.0f%%", p > 1 ? "," : "",
                      PanelPlayer::Name(PanelPlayer::kModels[p - 1]), Share(s, p) * 100);
        text += part;
    }
    return text + " of " + std::to_string(s.playerRuns[1]) + " runs each";
}

// Called from both Finish and TakeNaive, since either the search or the simulated runs may end
// last. The call that finds both complete closes the level, and done keeps it from being counted
// twice.
void Checker::LevelDone(std::size_t s) {
    Search& search = searches[s];
    if (search.done || !search.searched || search.naivePending > 0) return;
    search.done = true;
    search.finished = Clock::now();
    ++levelsDone;
    std::fprintf(stderr, "check: LEVEL %d %s, naive share %.0f%% of %d runs%s\n", search.level + 1,
                 search.won ? "won" : "cannot be won", NaiveShare(search) * 100, search.playerRuns[0],
                 PanelShares(search).c_str());
    Progress(true);
}

void Checker::Progress(bool force) {
    const Clock::time_point now = Clock::now();
    // At most two lines a second while jobs come in; a finished level prints its line regardless.
    if (!force && now - lastProgress < std::chrono::milliseconds(500)) return;
    lastProgress = now;
    std::fprintf(stderr,
                 "check: levels done %d/%zu, schedules tried %d, naive runs %d, panel runs %d, running %d, %.1f s\n",
                 levelsDone, searches.size(), tried, naivePlayed, panelPlayed, pool.running(),
                 std::chrono::duration<double>(now - begun).count());
}

/// The naive share a level of each difficulty is tuned to: the teaching levels fall to
/// nearly any play, a HARD one almost never to unplanned taps.
std::string NaiveVerdict(const Search& s) {
    // Without naive runs there is nothing to judge. A MEDIUM level won in 12 of 100 runs is told
    // it is below 15%, and an EASY one at 70% gets no remark. A difficulty outside the table gets
    // none either.
    if (s.playerRuns[0] == 0) return "";
    const double share = NaiveShare(s) * 100;
    struct Band {
        const char* difficulty;
        double low, high;
    };
    static const Band bands[] = {{"SUPER_EASY", 60, 100}, {"EASY", 40, 100}, {"MEDIUM", 15, 40}, {"HARD", 0, 10}};
    for (const Band& band : bands) {
        if (s.difficulty != band.difficulty) continue;
        char text[96];
        if (share > band.high + 1e-9)
            std::snprintf(text, sizeof text, "naive share above %s's %.0f%%", band.difficulty, band.high);
        else if (share < band.low - 1e-9)
            std::snprintf(text, sizeof text, "naive share below %s's %.0f%%", band.difficulty, band.low);
        else
            return "";
        return text;
    }
    return "";
}

void Checker::Report() {
    // The header names four panel columns, while the rows take one cell per entry of
    // PanelPlayer::kModels. A model added there needs a title and a dash column here, in the same
    // order.
    std::string table =
        "| index | level | difficulty | environment | won | moves used / budget | crashes / target | time | "
        "schedules tried | share won | naive share | random points share | eager share | patient share | "
        "junction reader share | verdict | check time |\n"
        "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const Search& s : searches) {
        const double share = s.tried > 0 ? static_cast<double>(s.wins) / s.tried : 0;
        std::string verdict = !s.won ? "cannot be won: not shipped" : NaiveVerdict(s);
        // The share of winning schedules gives a verdict only when no naive runs were made: 0.5
        // and above is easy, 0.05 and below is hard, and anything between stays blank.
        if (verdict.empty() && s.won && s.playerRuns[0] == 0)
            verdict = share >= 0.5 ? "easy: most schedules win" : share <= 0.05 ? "HARD: only narrow schedules win" : "";
        char naive[32] = "-";
        if (s.playerRuns[0] > 0) std::snprintf(naive, sizeof naive, "%.0f%%", NaiveShare(s) * 100);
        // The panel's shares follow the naive one, a column per model.
        std::string panel;
        for (std::size_t p = 1; p < kPlayers; ++p) {
            char cell[32] = "-";
            if (s.playerRuns[p] > 0) std::snprintf(cell, sizeof cell, "%.0f%%", Share(s, p) * 100);
            panel += std::string(cell) + (p + 1 < kPlayers ? " | " : "");
        }
        char row[640];
        const LevelRun::Result& r = s.best.result;
        const double seconds = std::chrono::duration<double>(s.finished - s.started).count();
        // The row of a level that was not won shows a share of 0%, even if schedules won in the
        // search and then failed their verification.
        if (s.won)
            std::snprintf(row, sizeof row,
                          "| %d | LEVEL %d | %s | %s | yes | %d / %d | %d / %d | %.2f s | %d | %.0f%% | %s | %s | %s | "
                          "%.1f s |\n",
                          s.level, s.level + 1, s.difficulty.c_str(), s.environment.c_str(), r.movesUsed, r.moveBudget,
                          r.crashes, r.target, r.time, s.tried, share * 100, naive, panel.c_str(), verdict.c_str(),
                          seconds);
        else
            std::snprintf(row, sizeof row,
                          "| %d | LEVEL %d | %s | %s | no | - | - | - | %d | 0%% | %s | %s | %s | %.1f s |\n", s.level,
                          s.level + 1, s.difficulty.c_str(), s.environment.c_str(), s.tried, naive, panel.c_str(),
                          verdict.c_str(), seconds);
        table += row;
    }
    // The table goes to stdout and progress to stderr, so the table can be redirected without the
    // messages in between.
    std::fputs(table.c_str(), stdout);
    int won = 0, naiveRuns = 0, panelRuns = 0;
    for (const Search& s : searches) {
        won += s.won;
        naiveRuns += s.playerRuns[0];
        for (std::size_t p = 1; p < kPlayers; ++p) panelRuns += s.playerRuns[p];
    }
    std::printf(
        "check: %d of %zu levels won, %d schedules tried, %d naive runs and %d panel runs played in %.1f s on %d "
        "processes\n",
        won, searches.size(), tried, naiveRuns, panelRuns, std::chrono::duration<double>(Clock::now() - begun).count(),
        pool.slots());
    if (!options.table.empty()) {
        std::string error;
        if (!platform::AtomicFile::Write(options.table, table, error)) {
            std::fprintf(stderr, "crashroads: the table: %s\n", error.c_str());
            outputLost = true;
        }
    }
    if (naiveLogging) {
        std::string error;
        if (!platform::AtomicFile::Write(options.naiveLog, naiveLog, error)) {
            std::fprintf(stderr, "crashroads: the naive log: %s\n", error.c_str());
            outputLost = true;
        }
    }
    if (playerLogging) {
        std::string error;
        // Jobs come back in an order that depends on the processes, so the lines are put in a
        // fixed order before they are written.
        std::stable_sort(playerLog.begin(), playerLog.end(), [](const auto& a, const auto& b) {
            if (a.first != b.first) return a.first < b.first;
            if (a.second.player != b.second.player) return a.second.player < b.second.player;
            return a.second.run < b.second.run;
        });
        std::string text = "# level model run won moves crashes taps time move_times crash_times\n";
        for (const auto& [level, line] : playerLog) text += std::to_string(level) + ' ' + line.text + '\n';
        if (!platform::AtomicFile::Write(options.playerLog, text, error)) {
            std::fprintf(stderr, "crashroads: the player log: %s\n", error.c_str());
            outputLost = true;
        }
    }
}

bool Checker::ReadCatalogue(int& count, std::vector<std::string>& difficulties,
                            std::vector<std::string>& environments) {
    // The catalogue is read in a child too: the parent stays as clean as it started.
    int id = 0;
    std::string output;
    bool clean = false;
    const CheckSettings& o = options;
    // The pool is empty at this point, so the one child started is also the one Next returns.
    if (!pool.Start(0, [&o](std::FILE* out) { ProbeCatalogue(o, out); }) || !pool.Next(id, output, clean)) {
        std::fprintf(stderr, "crashroads: cannot start a child process\n");
        return false;
    }
    count = 0;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string key;
        in >> key;
        if (key == "levels") {
            in >> count;
            // Every label starts out empty, so a level whose line is missing still has an entry
            // and Plan can index both lists by level.
            difficulties.assign(static_cast<std::size_t>(std::max(count, 0)), "");
            environments = difficulties;
        } else if (key == "difficulty" || key == "environment") {
            int i = 0;
            in >> i;
            // An index outside the announced count is ignored, as it would write past the lists.
            if (i >= 0 && i < count)
                std::getline(in >> std::ws,
                             (key == "difficulty" ? difficulties : environments)[static_cast<std::size_t>(i)]);
        } else if (key == "error")
            std::fprintf(stderr, "crashroads: %s\n", line.substr(6).c_str());
    }
    // An empty catalogue is a failure as well: there would be nothing to check.
    return clean && count > 0;
}

bool Checker::PrepareOutput() {
    // Tried at the start, so a check of an hour does not find out at its end.
    std::string error;
    if (!options.naiveLog.empty()) {
        // This empties a log from an earlier check, so an aborted check leaves an empty log and
        // not the old numbers.
        if (!platform::AtomicFile::Write(options.naiveLog, "", error)) {
            std::fprintf(stderr, "crashroads: the naive log: %s\n", error.c_str());
            return false;
        }
        naiveLogging = true;
        naiveLog = "# level run won moves crashes taps time move_times crash_times\n";
    }
    if (!options.playerLog.empty()) {
        if (!platform::AtomicFile::Write(options.playerLog, "", error)) {
            std::fprintf(stderr, "crashroads: the player log: %s\n", error.c_str());
            return false;
        }
        playerLogging = true;
    }
    std::error_code ec;
    // An existing folder is no error, so repeated checks can use the same one.
    std::filesystem::create_directories(options.out, ec);
    if (ec) {
        std::fprintf(stderr, "crashroads: cannot create the folder '%s'\n", options.out.c_str());
        return false;
    }
    return true;
}

void Checker::Plan(const std::vector<int>& levels, const std::vector<std::string>& difficulties,
                   const std::vector<std::string>& environments) {
    // The searches are complete before a job is queued. Later code keeps references into the
    // vector, which growing it would break.
    for (int level : levels) {
        Search search;
        search.level = level;
        search.difficulty = difficulties[static_cast<std::size_t>(level)];
        search.environment = environments[static_cast<std::size_t>(level)];
        searches.push_back(search);
    }
    for (std::size_t s = 0; s < searches.size(); ++s) {
        for (std::size_t player = 0; player < kPlayers; ++player) {
            const int runs = player == 0 ? options.naiveRuns : options.playerRuns;
            // 60 runs are cut into the ranges 0-24, 25-49 and 50-59. naivePending must count them
            // before Drive starts, or a level could close too early.
            for (int first = 0; first < runs; first += kNaivePerJob) {
                naiveQueue.push_back({s, player, first, std::min(kNaivePerJob, runs - first)});
                ++searches[s].naivePending;
            }
        }
        std::vector<Job> first;
        for (int attempt = 0; attempt < kBotAttempts; ++attempt) first.push_back({s, {}, attempt, false});
        // The empty schedule is the root of the search: the waves after this one grow from the
        // taps it offers, as the bot's runs are not extended.
        first.push_back({s, {}, -1, false});
        searches[s].started = Clock::now();
        Queue(s, std::move(first));
    }
}

// Adds the runs of one naive or panel job to its level. The outcome's clean flag is not consulted,
// because these jobs send no "result" line; the counts come from the lines that arrived.
void Checker::TakeNaive(std::size_t s, const std::string& output, bool clean) {
    Search& search = searches[s];
    const Outcome played = ParseOutcome(output, clean);
    for (std::size_t p = 0; p < kPlayers; ++p) {
        search.playerRuns[p] += played.runs[p];
        search.playerWins[p] += played.wins[p];
    }
    naivePlayed += played.runs[0];
    for (std::size_t p = 1; p < kPlayers; ++p) panelPlayed += played.runs[p];
    if (playerLogging)
        for (const Outcome::PanelLine& line : played.panelLines) playerLog.emplace_back(search.level, line);
    if (naiveLogging) {
        std::istringstream lines(played.naiveLines);
        // The run's line gets the level's index in front. Lines are added as jobs return, so their
        // order in this log follows the processes.
        for (std::string line; std::getline(lines, line);) naiveLog += std::to_string(search.level) + ' ' + line + '\n';
    }
    // Counted down even when the job sent nothing, or the level would wait for it without end.
    --search.naivePending;
    LevelDone(s);
}

// Keeps the pool full and hands each result to its search or its tallies until no work is left.
// Handling a result may queue a new wave, so the queues are looked at again after each child.
bool Checker::Drive() {
    // What each child started plays: a job of a search's wave, or naive runs.
    struct Started {
        std::size_t search = 0;
        std::size_t job = 0;
        bool naive = false;
    };
    // A child's id is its index here, taken from the size just before the entry is added. The list
    // must therefore only grow, and by one entry per child.
    std::vector<Started> started;
    const CheckSettings& o = options;
    int id = 0;
    std::string output;
    bool clean = false;
    for (;;) {
        // The search's waves go first: each waits on the one before, the naive runs on nothing.
        while ((!queue.empty() || !naiveQueue.empty()) && !pool.full()) {
            bool ok = false;
            if (!queue.empty()) {
                const auto [s, j] = queue.front();
                queue.pop_front();
                const Job job = searches[s].wave[j];
                const int level = searches[s].level;
                ok = pool.Start(static_cast<int>(started.size()),
                                [&o, job, level](std::FILE* out) { PlaySchedule(o, job, level, out); });
                started.push_back({s, j, false});
            } else {
                const NaiveJob job = naiveQueue.front();
                naiveQueue.pop_front();
                const int level = searches[job.level].level;
                ok = pool.Start(static_cast<int>(started.size()),
                                [&o, job, level](std::FILE* out) { PlayNaive(o, job, level, out); });
                started.push_back({job.level, 0, true});
            }
            if (!ok) {
                std::fprintf(stderr, "crashroads: cannot start a child process\n");
                return false;
            }
        }
        // The loop above ends with a full pool or with both queues empty, so having no child to
        // wait for means the work is finished.
        if (!pool.Next(id, output, clean)) return true;
        const Started what = started[static_cast<std::size_t>(id)];
        if (what.naive) {
            TakeNaive(what.search, output, clean);
        } else {
            Search& search = searches[what.search];
            // The result goes to its job's place in the wave, whatever the order of arrival, so
            // the next wave does not depend on how many processes run.
            search.outcomes[what.job] = ParseOutcome(output, clean);
            // A failed child counts as returned too; otherwise its level would stall with the wave
            // incomplete.
            if (--search.pending == 0) Advance(what.search);
        }
        Progress(false);
    }
}

// Returns 0 when every level checked was won, 1 when one was not, and 2 when the check itself
// could not be done or its output was lost.
int Checker::Run() {
    int count = 0;
    std::vector<std::string> difficulties, environments;
    if (!ReadCatalogue(count, difficulties, environments)) return 2;
    std::vector<int> levels = options.levels;
    // An empty list means the whole catalogue.
    if (levels.empty())
        for (int i = 0; i < count; ++i) levels.push_back(i);
    for (int level : levels)
        if (level >= count) {
            std::fprintf(stderr, "crashroads: --only %d: the scene has %d levels (indices from 0)\n", level, count);
            return 2;
        }
    if (!PrepareOutput()) return 2;
    std::fprintf(stderr,
                 "check: %zu levels of %s on %d processes, at most %d schedules and %d naive runs each, %d runs of "
                 "each of %zu panel players\n",
                 levels.size(), Setup(options).c_str(), pool.slots(), options.budget, options.naiveRuns,
                 options.playerRuns, kPanelModels);
    Plan(levels, difficulties, environments);
    // No report is made after a failed start, though replays of levels already finished stay in
    // the folder.
    if (!Drive()) return 2;
    Report();
    // Lost output is a failure even when every level was won: nothing may read it as proven.
    if (outputLost) return 2;
    // Reads won, which needs a verified replay, so a win seen just once in the search does not
    // pass.
    for (const Search& search : searches)
        if (!search.won) return 1;
    return 0;
}

}  // namespace

int RunLevelCheck(const CheckSettings& options) {
    // The caller's options outlive the checker, which ends with this call.
    Checker checker(options);
    return checker.Run();
}

}  // namespace dev
