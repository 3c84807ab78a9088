// crashroads-loadtest: many players sending their level events to a collector at once,
// each through the game's own analytics client (its SQLite queue and libcurl transfers).
//   crashroads-loadtest --collector URL [--collector URL]... --players N --folder DIR
//                       [--levels L] [--seed S] [--forwarded] [--db FILE | --clickhouse URL]
//                       [--seconds LIMIT]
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
#include "platform/services/AnalyticsQueue.h"
#include "platform/services/CurlHttpClient.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/QueuedAnalyticsSdk.h"

namespace {

using Clock = std::chrono::steady_clock;

int Usage(const std::string& why) {
    std::fprintf(stderr,
                 "crashroads-loadtest: %s\n"
                 "usage: crashroads-loadtest --collector URL [--collector URL]... --players N --folder DIR\n"
                 "                           [--levels L] [--seed S] [--forwarded] [--db FILE | --clickhouse URL]\n"
                 "                           [--seconds LIMIT]\n",
                 why.c_str());
    return 2;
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

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> collectors;
    std::string folderText, db, clickhouse;
    long players = 0, levels = 10, seed = 1;
    double limit = 300;
    bool forwarded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--forwarded") {
            forwarded = true;
            continue;
        }
        if (i + 1 >= argc) return Usage("missing value for " + arg);
        const char* value = argv[++i];
        char* end = nullptr;
        if (arg == "--collector") collectors.push_back(value);
        else if (arg == "--clickhouse") clickhouse = value;
        else if (arg == "--folder") folderText = value;
        else if (arg == "--db") db = value;
        else if (arg == "--players") players = std::strtol(value, &end, 10);
        else if (arg == "--levels") levels = std::strtol(value, &end, 10);
        else if (arg == "--seed") seed = std::strtol(value, &end, 10);
        else if (arg == "--seconds") limit = std::strtod(value, &end);
        else return Usage("unknown option " + arg);
        if (end && *end) return Usage("not a number: " + std::string(value));
    }
    if (collectors.empty() || folderText.empty()) return Usage("--collector and --folder are needed");
    if (!db.empty() && !clickhouse.empty()) return Usage("--db and --clickhouse: one store to count, not two");
    if (players < 1 || players > 100000 || levels < 1 || levels > 1000 || limit <= 0)
        return Usage("--players must be 1 to 100000, --levels 1 to 1000, --seconds above 0");

    // A queue file and a connection a player: lift the open-file limit as far as it goes.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    const std::filesystem::path folder(folderText);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);

    std::vector<double> latencies;
    int failedRequests = 0;
    std::mt19937 dice(static_cast<std::uint32_t>(seed));
    std::uniform_int_distribution<int> gapMs(20, 200);
    std::vector<Player> crowd(static_cast<std::size_t>(players));
    std::size_t planned = 0;
    const Clock::time_point start = Clock::now();
    for (std::size_t i = 0; i < crowd.size(); ++i) {
        const std::filesystem::path home = folder / ("player-" + std::to_string(i));
        std::filesystem::create_directories(home, ec);
        std::vector<std::string> headers;
        if (forwarded)
            headers.push_back("X-Forwarded-For: 10." + std::to_string((i >> 16) & 255) + "." +
                              std::to_string((i >> 8) & 255) + "." + std::to_string(i & 255));
        auto client = platform::CurlHttpClient::Make(headers);
        if (!client) return Usage("no HTTP client in this build");
        Player& p = crowd[i];
        p.sdk = std::make_unique<platform::QueuedAnalyticsSdk>(
            home, collectors[i % collectors.size()], std::make_unique<TimedHttpClient>(std::move(client), latencies, failedRequests));
        p.sdk->betweenBatches = std::chrono::milliseconds(100);
        p.sdk->CheckAndFixDependencies({});
        p.plan = PlanOf(dice, static_cast<int>(levels));
        planned += p.plan.size();
        p.due = start + std::chrono::milliseconds(gapMs(dice) * 5);  // players arrive over about a second
    }
    platform::MainThreadQueue::Drain();
    std::printf("loadtest: %ld players, %zu events to send to %zu collector%s\n", players, planned,
                collectors.size(), collectors.size() == 1 ? "" : "s");
    std::fflush(stdout);

    const Clock::time_point end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limit));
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
                p.due = now + std::chrono::milliseconds(gapMs(dice));
            }
            p.sdk->Poll();
            if (p.next < p.plan.size() || (p.sdk->queue() && p.sdk->queue()->size() > 0)) waiting = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::size_t left = 0;
    for (Player& p : crowd)
        if (p.sdk->queue()) left += p.sdk->queue()->size();

    std::printf("loadtest: %zu events made, %zu delivered in %zu requests (%d not 2xx) in %.2f s: %.0f events/s\n",
                made, made - left, latencies.size(), failedRequests, seconds,
                static_cast<double>(made - left) / seconds);
    std::printf("loadtest: request latency median %.1f ms, p90 %.1f ms, p99 %.1f ms, worst %.1f ms\n",
                Percentile(latencies, 0.5), Percentile(latencies, 0.9), Percentile(latencies, 0.99),
                Percentile(latencies, 1.0));
    bool ok = left == 0 && made == planned;
    if (!ok) std::printf("loadtest: %zu events still queued when the time ran out\n", left);
    if (!db.empty()) {
        std::int64_t distinct = 0;
        const std::int64_t rows = CountStored(db, distinct);
        std::printf("loadtest: the collector's store holds %lld events, %lld distinct, of %zu sent\n",
                    static_cast<long long>(rows), static_cast<long long>(distinct), made);
        ok = ok && rows == static_cast<std::int64_t>(made) && distinct == rows;
    }
    if (!clickhouse.empty()) {
        std::string error, rows, distinct;
        const auto server = ClickHouse::Connect(clickhouse, error);
        const bool asked = server && server->Query("SELECT count() FROM crashroads.events FINAL", "", rows, error) &&
                           server->Query("SELECT uniqExact(install, seq) FROM crashroads.events", "", distinct, error);
        if (!asked) std::printf("loadtest: cannot count in ClickHouse: %s\n", error.c_str());
        const long long stored = asked ? std::atoll(rows.c_str()) : -1;
        std::printf("loadtest: ClickHouse holds %lld events, %lld distinct, of %zu sent\n", stored,
                    asked ? std::atoll(distinct.c_str()) : -1LL, made);
        ok = ok && asked && stored == static_cast<long long>(made) && std::atoll(distinct.c_str()) == stored;
    }
    std::printf("loadtest: %s\n", ok ? "nothing lost or doubled" : "FAILED");
    return ok ? 0 : 1;
}
