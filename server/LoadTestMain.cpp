// crashroads-loadtest: many players sending their level events to a collector at once,
// each through the game's own analytics client (its SQLite queue and libcurl transfers).
// Each player plays L levels as a person might (starts, fails, retries, a skip now and
// then), an event every 20-200 ms. --forwarded sends each player's own address in
// X-Forwarded-For, as a load balancer in front of collectors started with --trust-proxy
// would; with several collectors the players are dealt out among them, as a balancer
// would. With --db (the collector's SQLite file) or --clickhouse (the collectors' shared
// ClickHouse) the events stored are counted against those sent: the run fails when one
// is missing or stored twice.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sqlite3.h>
#include <sys/resource.h>

#include "ClickHouse.h"
#include "platform/core/CommandLine.h"
#include "platform/services/AnalyticsQueue.h"
#include "platform/services/CurlHttpClient.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/QueuedAnalyticsSdk.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kProgram = "crashroads-loadtest";
constexpr const char* kAbout =
    "  Many players sending their level events to collectors at once; counts what was stored.\n";

struct Options {
    platform::CommandLine::ToolAsks asks;
    std::vector<std::string> collectors;
    std::string folder, db, clickhouse;
    long players = 0, levels = 10;
    std::uint32_t seed = 1;
    double limit = 300;
    bool forwarded = false;
};

platform::CommandLine Table(Options& o) {
    using platform::CommandLine;
    CommandLine line = CommandLine::ForTool(o.asks);
    line.Add("--collector", {"URL"},
             "a collector to send to (needed); repeatable: the players are dealt out among them",
             CommandLine::Append(o.collectors));
    line.Add("--players", {"N"}, "players at once, 1 to 100000 (needed)",
             CommandLine::Whole(o.players, 1, 100000, "--players needs a whole number from 1 to 100000"));
    line.Add("--folder", {"DIR"}, "where each player keeps its queue (needed)", CommandLine::Value(o.folder));
    line.Add("--levels", {"L"}, "levels each player plays at the most (default 10)",
             CommandLine::Whole(o.levels, 1, 1000, "--levels needs a whole number from 1 to 1000"));
    line.Add("--seed", {"S"}, "seed of the players' choices and pauses (default 1)",
             CommandLine::Whole(o.seed, 0, 4294967295LL, "--seed needs a whole number from 0 to 4294967295"));
    line.Add("--forwarded", {},
             "sends each player's own address in `X-Forwarded-For`, as a balancer in front of collectors started "
             "with `--trust-proxy` would",
             CommandLine::Flag(o.forwarded));
    line.Add("--db", {"FILE"}, "counts the events stored in the collector's SQLite file against those sent",
             CommandLine::Value(o.db));
    line.Add("--clickhouse", {"URL"}, "counts them in the collectors' shared ClickHouse in place of `--db`",
             CommandLine::Value(o.clickhouse));
    line.Add("--seconds", {"LIMIT"}, "fails when the events are not all delivered by then (default 300)",
             CommandLine::Decimal(
                 o.limit, [](double s) { return s > 0; }, "--seconds needs a time above 0"));
    return line;
}

/// What the options ask for must fit together: "" when they do, else why not.
std::string Misfit(const Options& o) {
    if (o.collectors.empty() || o.folder.empty() || o.players == 0)
        return "--collector, --players and --folder are needed";
    if (!o.db.empty() && !o.clickhouse.empty()) return "--db and --clickhouse: one store to count, not two";
    return "";
}

/// Times every request of the client it wraps.
class TimedHttpClient : public platform::HttpClient {
public:
    TimedHttpClient(std::unique_ptr<platform::HttpClient> inner, std::vector<double>& latencies, int& failures)
        : client(std::move(inner)), times(latencies), failed(failures) {}
    bool Start(const std::string& url, const std::string& body) override {
        started = Clock::now();
        return client->Start(url, body);
    }
    bool Poll(Result& result) override {
        if (!client->Poll(result)) return false;
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
        if (result.status < 200 || result.status >= 300) ++failed;
        return true;
    }
    bool busy() const override { return client->busy(); }

private:
    std::unique_ptr<platform::HttpClient> client;
    Clock::time_point started;
    std::vector<double>& times;
    int& failed;
};

struct Player {
    std::unique_ptr<platform::QueuedAnalyticsSdk> sdk;
    /// The events still to make: name and level.
    std::vector<std::pair<const char*, int>> plan;
    std::size_t next = 0;
    Clock::time_point due;
};

/// A person's way through the levels: most levels won within a few attempts, harder
/// ones later, a skip after several fails, and a share stopping along the way.
std::vector<std::pair<const char*, int>> PlanOf(std::mt19937& dice, int levels) {
    std::vector<std::pair<const char*, int>> plan;
    std::uniform_real_distribution<double> chance(0, 1);
    for (int level = 0; level < levels; ++level) {
        const double win = std::max(0.25, 0.9 - 0.03 * level);
        for (int attempt = 1;; ++attempt) {
            plan.push_back({"level_start", level});
            if (chance(dice) < win) {
                plan.push_back({"level_complete", level});
                break;
            }
            plan.push_back({"level_fail", level});
            if (attempt >= 4 && chance(dice) < 0.5) {
                plan.push_back({"level_skip", level});
                break;
            }
        }
        if (chance(dice) < 0.04) break;  // stopped playing
    }
    return plan;
}

std::int64_t CountStored(const std::string& file, std::int64_t& distinct) {
    sqlite3* db = nullptr;
    std::int64_t rows = -1;
    distinct = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*), count(DISTINCT install || '/' || seq) FROM events", -1, &query,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(query) == SQLITE_ROW) {
            rows = sqlite3_column_int64(query, 0);
            distinct = sqlite3_column_int64(query, 1);
        }
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return rows;
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(share * static_cast<double>(values.size())))];
}

/// What every player's requests came to.
struct Tally {
    std::vector<double> latencies;
    int failedRequests = 0;
};

/// Players pause 20 to 200 ms between events.
std::chrono::milliseconds Gap(std::mt19937& dice) {
    return std::chrono::milliseconds(std::uniform_int_distribution<int>(20, 200)(dice));
}

/// The players, each with its queue under the folder and its plan; none when this build
/// has no HTTP client.
std::vector<Player> Gather(const Options& o, std::mt19937& dice, Clock::time_point start, Tally& tally,
                           std::size_t& planned) {
    const std::filesystem::path folder(o.folder);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::vector<Player> crowd(static_cast<std::size_t>(o.players));
    for (std::size_t i = 0; i < crowd.size(); ++i) {
        const std::filesystem::path home = folder / ("player-" + std::to_string(i));
        std::filesystem::create_directories(home, ec);
        std::vector<std::string> headers;
        if (o.forwarded)
            headers.push_back("X-Forwarded-For: 10." + std::to_string((i >> 16) & 255) + "." +
                              std::to_string((i >> 8) & 255) + "." + std::to_string(i & 255));
        auto client = platform::CurlHttpClient::Make(headers);
        if (!client) return {};
        Player& p = crowd[i];
        p.sdk = std::make_unique<platform::QueuedAnalyticsSdk>(
            home, o.collectors[i % o.collectors.size()],
            std::make_unique<TimedHttpClient>(std::move(client), tally.latencies, tally.failedRequests));
        p.sdk->betweenBatches = std::chrono::milliseconds(100);
        p.sdk->CheckAndFixDependencies({});
        p.plan = PlanOf(dice, static_cast<int>(o.levels));
        planned += p.plan.size();
        p.due = start + Gap(dice) * 5;  // players arrive over about a second
    }
    return crowd;
}

/// Plays every plan out and waits for the queues to empty, or until `end`; the events made.
std::size_t Play(std::vector<Player>& crowd, std::mt19937& dice, Clock::time_point end) {
    std::size_t made = 0;
    bool waiting = true;
    while (waiting && Clock::now() < end) {
        waiting = false;
        const Clock::time_point now = Clock::now();
        for (Player& p : crowd) {
            while (p.next < p.plan.size() && now >= p.due) {
                const auto& [name, level] = p.plan[p.next++];
                p.sdk->LogEvent(name, {{"level_index", std::to_string(level)}});
                ++made;
                p.due = now + Gap(dice);
            }
            p.sdk->Poll();
            if (p.next < p.plan.size() || (p.sdk->queue() && p.sdk->queue()->size() > 0)) waiting = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return made;
}

/// With --db or --clickhouse: whether the store holds each event made exactly once, said in a line.
bool StoredOnce(const Options& o, std::size_t made) {
    bool ok = true;
    if (!o.db.empty()) {
        std::int64_t distinct = 0;
        const std::int64_t rows = CountStored(o.db, distinct);
        std::printf("loadtest: the collector's store holds %lld events, %lld distinct, of %zu sent\n",
                    static_cast<long long>(rows), static_cast<long long>(distinct), made);
        ok = rows == static_cast<std::int64_t>(made) && distinct == rows;
    }
    if (!o.clickhouse.empty()) {
        std::string error, rows, distinct;
        const auto server = ClickHouse::Connect(o.clickhouse, error);
        const bool asked = server && server->Query("SELECT count() FROM crashroads.events FINAL", "", rows, error) &&
                           server->Query("SELECT uniqExact(install, seq) FROM crashroads.events", "", distinct, error);
        if (!asked) std::printf("loadtest: cannot count in ClickHouse: %s\n", error.c_str());
        const long long stored = asked ? std::atoll(rows.c_str()) : -1;
        std::printf("loadtest: ClickHouse holds %lld events, %lld distinct, of %zu sent\n", stored,
                    asked ? std::atoll(distinct.c_str()) : -1LL, made);
        ok = asked && stored == static_cast<long long>(made) && std::atoll(distinct.c_str()) == stored;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (const auto exit = Table(o).ParseForTool(argc, argv, kProgram, kAbout, o.asks)) return *exit;
    if (const std::string misfit = Misfit(o); !misfit.empty()) {
        std::fprintf(stderr, "%s: %s\n", kProgram, misfit.c_str());
        return 2;
    }
    // A queue file and a connection a player: lift the open-file limit as far as it goes.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    Tally tally;
    std::mt19937 dice(o.seed);
    std::size_t planned = 0;
    const Clock::time_point start = Clock::now();
    std::vector<Player> crowd = Gather(o, dice, start, tally, planned);
    if (crowd.empty()) {
        std::fprintf(stderr, "%s: no HTTP client in this build\n", kProgram);
        return 1;
    }
    platform::MainThreadQueue::Drain();
    std::printf("loadtest: %ld players, %zu events to send to %zu collector%s\n", o.players, planned,
                o.collectors.size(), o.collectors.size() == 1 ? "" : "s");
    std::fflush(stdout);

    const std::size_t made =
        Play(crowd, dice, start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.limit)));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::size_t left = 0;
    for (Player& p : crowd)
        if (p.sdk->queue()) left += p.sdk->queue()->size();
    const std::vector<double>& latencies = tally.latencies;
    std::printf("loadtest: %zu events made, %zu delivered in %zu requests (%d not 2xx) in %.2f s: %.0f events/s\n",
                made, made - left, latencies.size(), tally.failedRequests, seconds,
                static_cast<double>(made - left) / seconds);
    std::printf("loadtest: request latency median %.1f ms, p90 %.1f ms, p99 %.1f ms, worst %.1f ms\n",
                Percentile(latencies, 0.5), Percentile(latencies, 0.9), Percentile(latencies, 0.99),
                Percentile(latencies, 1.0));
    bool ok = left == 0 && made == planned;
    if (!ok) std::printf("loadtest: %zu events still queued when the time ran out\n", left);
    ok = StoredOnce(o, made) && ok;
    std::printf("loadtest: %s\n", ok ? "nothing lost or doubled" : "FAILED");
    return ok ? 0 : 1;
}
