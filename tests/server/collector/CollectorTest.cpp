// The collector, the funnel and the game's analytics client, each as the real program
// or class, talking over the loopback address.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include "platform/services/AnalyticsQueue.h"
#include "platform/services/CurlHttpClient.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/QueuedAnalyticsSdk.h"
#include "support/TempDataFolder.h"

namespace {

using namespace std::chrono_literals;

// A file that is missing or cannot be opened gives an empty string and no error, so callers can
// poll a log before the child has created it.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts a match only at the very start of the text or right after a newline: "refused a\nnot
// refused b\n" has one line starting with "refused ". The search moves on by one character after
// each match.
int CountLines(const std::string& text, const std::string& start) {
    int n = 0;
    for (std::size_t at = 0; (at = text.find(start, at)) != std::string::npos; ++at)
        if (at == 0 || text[at - 1] == '\n') ++n;
    return n;
}

/// A program of the build run as a child, its output in a file.
struct Child {
    // -1 stands for "no child to wait for". Kill tests it, so it must be reset once the process
    // has been reaped.
    pid_t pid = -1;
    std::filesystem::path log;

    // Returns in the parent right after the fork, before the program has opened its log or begun
    // to run. Callers learn of progress by polling the log or calling Wait. One Child follows one
    // process at a time, since a new Start overwrites the pid.
    void Start(const std::vector<std::string>& args, const std::filesystem::path& output) {
        log = output;
        pid = fork();
        if (pid == 0) {
            // Opened before the chdir below, so a relative output path would still be taken from
            // the test's own directory. Appending keeps what an earlier child wrote to the same
            // file, and stdout and stderr share the one descriptor's position.
            const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            // Relative arguments such as "tests/fixtures" are resolved from the source root. _exit
            // leaves without running the exit handlers or flushing the stdio buffers copied from
            // the test process.
            if (chdir(CRASHROADS_SOURCE_DIR) != 0) _exit(127);
            // The pointers refer to the strings in args, which must stay unchanged until execv.
            // The list has to end in a null pointer, and args[0] must be a path, since execv does
            // not search PATH.
            std::vector<char*> argv;
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only when execv fails; Wait then reports 127.
            _exit(127);
        }
    }
    /// Waits for the child's end; its exit code, or -signal.
    int Wait() {
        // Blocks with no time limit of its own. A normal exit gives 0 to 255 and a signal gives a
        // negative number, so a child ended by SIGKILL yields -9 and cannot be confused with a
        // failing exit code.
        int status = 0;
        waitpid(pid, &status, 0);
        // The system may reuse the number after reaping, so forgetting it keeps a later Kill from
        // signalling some other process.
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    // SIGKILL cannot be caught, so the child gets no chance to flush or tidy up, which is what the
    // crash tests need. Does nothing if the child was never started or has already been waited
    // for.
    void Kill() {
        if (pid > 0) kill(pid, SIGKILL), Wait();
    }
    // A failed ASSERT returns from the test early, and this still ends the child. The tests
    // declare their folder first, so it is destroyed after the children that write into it.
    ~Child() { Kill(); }
};

/// `crashroads-collector` on a free loopback port.
struct CollectorProcess {
    // Shared by all instances, to give collectors in one folder different log names.
    static inline int started = 0;
    Child child;
    // 0 means not known yet; Start polls only while it holds that value.
    int port = 0;
    std::filesystem::path db;

    // Starts the program and waits for the address it prints, up to 500 polls of 10 ms, about five
    // seconds. The port is learnt from the log, so a wantedPort of 0 works too. False means no
    // address turned up in that time.
    bool Start(const std::filesystem::path& folder, int wantedPort = 0, const std::string& rate = "1000",
               const std::string& burst = "1000", const std::string& clickhouse = "",
               const std::vector<std::string>& extra = {}) {
        db = folder / "events.db";
        // The SQLite log has a fixed name, so a second run in the same folder appends to it.
        // ClickHouse collectors run side by side in one folder and need a log each, or one could
        // read the other's port.
        const std::string name = clickhouse.empty() ? "collector.log" : "collector-" + std::to_string(getpid()) + "-" +
                                                                            std::to_string(++started) + ".log";
        // Exactly one store is passed: the SQLite file when clickhouse is empty, otherwise the
        // server's address.
        std::vector<std::string> args = {std::string(CRASHROADS_BINARY_DIR) + "/server/crashroads-collector",
                                         "--port", std::to_string(wantedPort),
                                         clickhouse.empty() ? "--db" : "--clickhouse",
                                         clickhouse.empty() ? db.string() : clickhouse, "--rate", rate, "--burst", burst};
        args.insert(args.end(), extra.begin(), extra.end());
        child.Start(args, folder / name);
        for (int i = 0; i < 500 && port == 0; ++i) {
            std::this_thread::sleep_for(10ms);
            const std::string text = ReadAll(child.log);
            const std::size_t at = text.find("http://127.0.0.1:");
            if (at != std::string::npos) port = std::atoi(text.c_str() + at + 17);
        }
        return port > 0;
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
    std::string Log() const { return ReadAll(child.log); }

    /// Rows of the events table, or of `sql` when given.
    std::int64_t Count(const std::string& sql = "SELECT count(*) FROM events") const {
        // Opens the database read-only beside the running collector and returns the first column
        // of the first row. Any failure gives -1, including a file that does not exist yet, so a
        // loop waiting for Count() to reach 1 simply goes on.
        sqlite3* handle = nullptr;
        std::int64_t n = -1;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(handle, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            n = sqlite3_column_int64(statement, 0);
        // Both calls accept null, so this clean-up also serves when opening or preparing failed.
        sqlite3_finalize(statement);
        sqlite3_close(handle);
        return n;
    }
};

// The valid event the other cases are derived from by Replace. Changing its text can break the
// substrings they look for.
const std::string kEvent =
    R"({"install":"0123456789abcdef0123456789abcdef","session":"fedcba9876543210fedcba9876543210",)"
    R"("seq":1,"time":1700000000000,"build":"0.1.0","name":"level_start","params":{"level_index":"0"}})";

// Pastes the event in as it is, with no check or escaping, so a spoilt event reaches the collector
// spoilt.
std::string Batch(const std::string& event) { return "{\"events\":[" + event + "]}"; }

// Changes the first occurrence only. If from is absent, string::replace throws std::out_of_range,
// so a case cannot silently send the unaltered event.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

TEST(Collector, RefusesEachHostilePostInOneLineAndStoresNothing) {
    testing_support::TempDataFolder folder;
    CollectorProcess collector;
    ASSERT_TRUE(collector.Start(folder.path()));
    struct Case {
        const char* what;
        std::string body;
        std::string type;
        int status;
    };
    // 10,000 bytes of nesting, expected to give 400 and not 413: this body is within the size
    // limit that the 200,000-character value exceeds.
    std::string deep = std::string(5000, '[') + std::string(5000, ']');
    std::string many;
    // Each event is valid and has its own seq, 1 to 101, so only their number is left to refuse.
    for (int i = 0; i < 101; ++i) many += (i ? "," : "") + Replace(kEvent, "\"seq\":1", "\"seq\":" + std::to_string(i + 1));
    const std::vector<Case> cases = {
        {"not JSON", "{\"events\":[", "application/json", 400},
        {"not a batch", "[1,2,3]", "application/json", 400},
        {"no events", "{\"events\":[]}", "application/json", 400},
        {"seq as text", Batch(Replace(kEvent, "\"seq\":1", "\"seq\":\"1\"")), "application/json", 400},
        {"seq below one", Batch(Replace(kEvent, "\"seq\":1", "\"seq\":0")), "application/json", 400},
        {"time as float", Batch(Replace(kEvent, "1700000000000", "1.5")), "application/json", 400},
        {"install not hex", Batch(Replace(kEvent, "0123456789abcdef0123456789abcdef", "0123456789abcdef0123456789abcdeZ")),
         "application/json", 400},
        {"params a list", Batch(Replace(kEvent, R"({"level_index":"0"})", R"([1])")), "application/json", 400},
        {"a field more", Batch(Replace(kEvent, "\"seq\":1", "\"seq\":1,\"email\":\"a@b.c\"")), "application/json", 400},
        {"SQL in the name", Batch(Replace(kEvent, "level_start", "x'); DROP TABLE events; --")), "application/json", 400},
        {"SQL in a value", Batch(Replace(kEvent, "\"0\"", "\"0' OR '1'='1\"")), "application/json", 400},
        {"deep JSON", deep, "application/json", 400},
        {"101 events", "{\"events\":[" + many + "]}", "application/json", 400},
        {"huge body", Batch(Replace(kEvent, "\"0\"", "\"" + std::string(200000, '0') + "\"")), "application/json", 413},
        {"not JSON's type", Batch(kEvent), "text/plain", 415},
    };
    httplib::Client client("127.0.0.1", collector.port);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        const auto answer = client.Post("/", c.body, c.type.c_str());
        ASSERT_TRUE(answer) << c.what;
        EXPECT_EQ(answer->status, c.status) << c.what << ": " << answer->body;
        // The answer and the log line reach the test by separate ways, so the log gets a moment to
        // catch up before it is counted.
        std::this_thread::sleep_for(20ms);
        // The count runs over the whole log: after case i it must be i + 1, so a missing or
        // doubled line shows at the case that caused it.
        EXPECT_EQ(CountLines(collector.Log(), "refused "), static_cast<int>(i + 1)) << c.what << "\n" << collector.Log();
        // 0 rather than -1 also shows that the table exists and could be read.
        EXPECT_EQ(collector.Count(), 0) << c.what;
    }
    // The same batch, well formed, is taken: the refusals were for what they said.
    const auto good = client.Post("/", Batch(kEvent), "application/json");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->status, 200) << good->body;
    EXPECT_EQ(collector.Count(), 1);
}

TEST(Collector, AFloodIsRefusedPastItsBurstAndARepeatedEventStoredOnce) {
    testing_support::TempDataFolder folder;
    CollectorProcess collector;
    // A refill of 0.5 and a burst of 5, while the loop posts as fast as it can.
    ASSERT_TRUE(collector.Start(folder.path(), 0, "0.5", "5"));
    httplib::Client client("127.0.0.1", collector.port);
    int taken = 0, refused = 0;
    for (int i = 0; i < 30; ++i) {
        const auto answer = client.Post("/", Batch(kEvent), "application/json");
        ASSERT_TRUE(answer);
        (answer->status == 200 ? taken : refused) += answer->status == 200 || answer->status == 429;
        // The second post is still within the burst. It repeats the first event, so it is answered
        // with 200 but counted as a duplicate.
        if (i == 1) {
            EXPECT_EQ(answer->body, R"({"stored":0,"duplicates":1})");
        }
    }
    EXPECT_GE(taken, 5);
    EXPECT_LE(taken, 7) << "a burst of five and a slow refill";
    // Only 200 and 429 add to the counters; any other status adds 0 and leaves this sum short of
    // 30.
    EXPECT_EQ(taken + refused, 30);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(CountLines(collector.Log(), "refused "), refused);
    EXPECT_EQ(collector.Count(), 1) << "one install id and sequence number, one row";
}

TEST(Collector, ReadsTheSenderFromItsOwnProxyOnlyAndAnswersThePagesPreflight) {
    testing_support::TempDataFolder folder;
    CollectorProcess collector;
    // A burst of two and a refill of 0.1 make a bucket run dry at its third quick post.
    ASSERT_TRUE(collector.Start(folder.path(), 0, "0.1", "2", "", {"--trust-proxy", "127.0.0.1"}));
    httplib::Client client("127.0.0.1", collector.port);
    // Gives the status, or 0 when no answer came. An empty forwarded sends no header at all, and a
    // different seq per call makes each accepted post a new row.
    const auto post = [&](const std::string& forwarded, int seq) {
        httplib::Headers headers;
        if (!forwarded.empty()) headers.emplace("X-Forwarded-For", forwarded);
        const auto answer = client.Post("/", headers, Batch(Replace(kEvent, "\"seq\":1", "\"seq\":" + std::to_string(seq))),
                                        "application/json");
        return answer ? answer->status : 0;
    };
    // Behind the proxy every player has a bucket of their own...
    for (int player = 1; player <= 5; ++player) EXPECT_EQ(post("10.0.0." + std::to_string(player), player), 200);
    // ...the last entry is the one the proxy added, whatever the sender wrote before it...
    EXPECT_EQ(post("10.0.0.9, 10.0.0.1", 6), 200);
    EXPECT_EQ(post("10.0.0.1", 7), 429) << "10.0.0.1 has spent its burst of two";
    // ...and a header that is no address falls back to the proxy's own bucket.
    EXPECT_EQ(post("<script>", 8), 200);
    EXPECT_EQ(post("", 9), 200);
    EXPECT_EQ(post("", 10), 429);
    std::this_thread::sleep_for(20ms);
    EXPECT_NE(collector.Log().find("refused 10.0.0.1 POST"), std::string::npos) << collector.Log();
    // Ten posts less the two refused, 7 and 10.
    EXPECT_EQ(collector.Count(), 8);

    // A browser asks with OPTIONS before it posts JSON to another origin, and needs Content-Type
    // among the allowed headers. The answer comes although this sender's bucket has just been
    // spent.
    const auto preflight = client.Options("/");
    ASSERT_TRUE(preflight);
    EXPECT_EQ(preflight->status, 204);
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), "*");
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Headers"), "Content-Type");
}

TEST(Collector, AnUntrustedSenderCannotNameItsOwnBucket) {
    testing_support::TempDataFolder folder;
    CollectorProcess collector;
    ASSERT_TRUE(collector.Start(folder.path(), 0, "0.1", "2"));
    httplib::Client client("127.0.0.1", collector.port);
    int refused = 0;
    for (int i = 0; i < 4; ++i) {
        const auto answer = client.Post("/", {{"X-Forwarded-For", "10.1.1." + std::to_string(i)}}, Batch(kEvent),
                                        "application/json");
        ASSERT_TRUE(answer);
        refused += answer->status == 429;
    }
    EXPECT_EQ(refused, 2) << "without --trust-proxy the header is ignored";
}

TEST(LoadTest, ManyPlayersBehindAProxyDeliverEveryEventOnce) {
    testing_support::TempDataFolder folder;
    CollectorProcess collector;
    ASSERT_TRUE(collector.Start(folder.path(), 0, "20", "40", "", {"--trust-proxy", "127.0.0.1"}));
    Child load;
    load.Start({std::string(CRASHROADS_BINARY_DIR) + "/server/crashroads-loadtest", "--collector", collector.url(),
                "--players", "60", "--levels", "6", "--forwarded", "--folder", (folder.path() / "players").string(),
                "--db", collector.db.string(), "--seconds", "120"},
               folder.path() / "load.log");
    EXPECT_EQ(load.Wait(), 0) << ReadAll(folder.path() / "load.log") << collector.Log();
    const std::string report = ReadAll(folder.path() / "load.log");
    EXPECT_NE(report.find("nothing lost or doubled"), std::string::npos) << report;
    // Checked apart from the report, since a sender that retries after a refusal could still
    // deliver everything.
    EXPECT_EQ(CountLines(collector.Log(), "refused "), 0) << collector.Log();
}

TEST(AnalyticsClient, SendsInBatchesRetriesWhileTheCollectorIsDownAndLosesNothing) {
    testing_support::TempDataFolder folder;
    CollectorProcess first;
    ASSERT_TRUE(first.Start(folder.path()));
    // The first collector serves only to obtain a port that the second can be asked to take.
    const int port = first.port;
    first.child.Kill();  // down: the port is known but nothing answers

    platform::QueuedAnalyticsSdk sdk(folder.path() / "game", "http://127.0.0.1:" + std::to_string(port) + "/",
                                     platform::CurlHttpClient::Make());
    // Short waits let several failures and retries fit into the time limit of until.
    sdk.firstBackOff = 20ms;
    sdk.maxBackOff = 100ms;
    sdk.betweenBatches = 1ms;
    sdk.CheckAndFixDependencies({});
    // No main loop runs in this test, so the queue is drained by hand before readiness is checked.
    platform::MainThreadQueue::Drain();
    ASSERT_TRUE(sdk.ready());
    for (int i = 0; i < 250; ++i) sdk.LogEvent("level_start", {{"level_index", std::to_string(i % 7)}});
    // Drives the client by calling Poll until the condition holds or 20 seconds pass. It does not
    // say which of the two happened, so each use is followed by its own expectation.
    const auto until = [&](auto done) {
        for (auto end = std::chrono::steady_clock::now() + 20s; !done() && std::chrono::steady_clock::now() < end;) {
            sdk.Poll();
            std::this_thread::sleep_for(1ms);
        }
    };
    until([&] { return sdk.failures() >= 3; });
    EXPECT_GE(sdk.failures(), 3) << "retried";
    EXPECT_EQ(sdk.queue()->size(), 250u) << "nothing dropped while the collector is down";

    CollectorProcess second;
    // The log is the first run's, continued, so the address found may be the earlier line. It
    // names the same port, and the client's retries cover the time until the new process listens.
    ASSERT_TRUE(second.Start(folder.path(), port));
    until([&] { return sdk.queue()->size() == 0; });
    EXPECT_EQ(sdk.queue()->size(), 0u);
    EXPECT_EQ(second.Count(), 250);
    // Together with the total of 250 this means each number from 1 to 250 is stored exactly once.
    EXPECT_EQ(second.Count("SELECT count(DISTINCT seq) FROM events WHERE seq BETWEEN 1 AND 250"), 250);
    // 250 events go as 100, 100 and 50, and the rows of one batch share one received value.
    EXPECT_EQ(second.Count("SELECT count(DISTINCT received) FROM events"), 3) << "batches of up to 100\n"
                                                                             << second.Log();
}

/// The bot on the fixture game (three levels), sending to `url`.
std::vector<std::string> BotCommand(const std::filesystem::path& data, const std::string& url) {
    // The content path is relative and relies on Child::Start changing to the source root. Two
    // runs given the same data folder continue the same queue.
    return {std::string(CRASHROADS_BINARY_DIR) + "/crashroads", "--headless", "--content", "tests/fixtures", "--scene",
            "levels/Game.json", "--bot", "--data", data.string(), "--collector", url};
}

TEST(AnalyticsClient, NothingIsLostOrDoubledWhenTheGameIsKilledAndRunAgain) {
    testing_support::TempDataFolder folder;
    CollectorProcess collector;
    ASSERT_TRUE(collector.Start(folder.path()));
    const auto data = folder.path() / "game";
    Child game;
    game.Start(BotCommand(data, collector.url()), folder.path() / "bot1.log");
    // Killed once it has sent something and while it still plays.
    for (int i = 0; i < 2000 && collector.Count() < 1; ++i) std::this_thread::sleep_for(5ms);
    // Whatever the second run is to deliver for this one must already be on disk.
    game.Kill();
    Child again;
    again.Start(BotCommand(data, collector.url()), folder.path() / "bot2.log");
    // The second run may stop short of the end (killed before the gold of a win was
    // banked, it cannot pay a skip), but it ends by itself.
    const int ended = again.Wait();
    // A negative value would mean a signal and 127 a program that did not start; both fail here.
    ASSERT_TRUE(ended == 0 || ended == 1) << ended << "\n" << ReadAll(folder.path() / "bot2.log");
    auto queue = platform::AnalyticsQueue::Open(data);
    ASSERT_TRUE(queue);
    EXPECT_EQ(queue->size(), 0u) << "everything was delivered";
    // Numbers begin at 1 and nextSeq is the one not yet used, so a value of 41 means 40 events
    // were made over both runs.
    const std::int64_t made = queue->nextSeq() - 1;
    EXPECT_GT(made, 0);
    EXPECT_EQ(collector.Count(), made) << "each event made is stored once";
    // With one install, as many rows as the highest number leaves no room for a gap.
    EXPECT_EQ(collector.Count("SELECT max(seq) FROM events"), made);
    EXPECT_EQ(collector.Count("SELECT count(DISTINCT install) FROM events"), 1);
    EXPECT_EQ(collector.Count("SELECT count(DISTINCT session) FROM events"), 2) << "two runs";
}

TEST(Funnel, ABotRunThroughTheCollectorGivesTheTableOfTheBotsOwnLines) {
    testing_support::TempDataFolder folder;
    CollectorProcess collector;
    ASSERT_TRUE(collector.Start(folder.path()));
    Child game;
    game.Start(BotCommand(folder.path() / "game", collector.url()), folder.path() / "bot.log");
    ASSERT_EQ(game.Wait(), 0);
    const std::string bot = ReadAll(folder.path() / "bot.log");

    Child funnel;
    funnel.Start({std::string(CRASHROADS_BINARY_DIR) + "/server/crashroads-funnel", "--db", collector.db.string(),
                  "--csv", (folder.path() / "funnel.csv").string()},
                 folder.path() / "funnel.txt");
    ASSERT_EQ(funnel.Wait(), 0);
    const std::string table = ReadAll(folder.path() / "funnel.txt");
    std::printf("%s\n%s", bot.c_str(), table.c_str());

    // What the bot's lines say, level by level: "LEVEL N (index I): win, ..., attempt A"
    // or "LEVEL N (index I): skipped after L losses".
    std::map<int, std::vector<int>> expected;  // level -> starts, completions, fails, skips
    std::istringstream lines(bot);
    for (std::string line; std::getline(lines, line);) {
        // The expected counts come from the bot's text alone, independent of the events. A skip
        // after 3 losses gives {3, 0, 3, 1}; a win on attempt 3 gives {3, 1, 2, 0}, as the two
        // earlier attempts failed. Lines matching neither form are passed over.
        int level = 0, index = 0, count = 0;
        if (std::sscanf(line.c_str(), "LEVEL %d (index %d): skipped after %d losses", &level, &index, &count) == 3)
            expected[level] = {count, 0, count, 1};
        else if (line.find(": win,") != std::string::npos &&
                 std::sscanf(line.c_str(), "LEVEL %d (index %d):", &level, &index) == 2 &&
                 std::sscanf(line.substr(line.find("attempt ")).c_str(), "attempt %d", &count) == 1)
            expected[level] = {count, 1, count - 1, 0};
    }
    ASSERT_EQ(expected.size(), 3u) << bot;
    // On the last level the bot stops at the lose screen: it says "skipped" but pays for no skip.
    expected[3][3] = 0;

    std::ifstream csv(folder.path() / "funnel.csv");
    std::string line;
    std::getline(csv, line);
    // A prefix test: further columns may follow these, and the row scan below likewise reads just
    // the first seven numbers.
    EXPECT_EQ(line.rfind("level,level_index,reached,starts,completions,fails,skips", 0), 0u);
    int rows = 0;
    while (std::getline(csv, line)) {
        int level, index, reached, starts, completions, fails, skips;
        ASSERT_EQ(std::sscanf(line.c_str(), "%d,%d,%d,%d,%d,%d,%d", &level, &index, &reached, &starts, &completions,
                              &fails, &skips),
                  7)
            << line;
        ++rows;
        // One bot run is one player, so no level can be reached by more.
        EXPECT_EQ(reached, 1) << line;
        // A level the bot never reported gets an empty vector from the map and fails the
        // comparison.
        EXPECT_EQ((std::vector<int>{starts, completions, fails, skips}), expected[level]) << "LEVEL " << level;
        // The text table right-aligns the level in five characters, hence four spaces before one
        // digit and three before two. The newline ties the match to the start of a line.
        EXPECT_NE(table.find("\n" + std::string(level < 10 ? "    " : "   ") + std::to_string(level) + "  "),
                  std::string::npos)
            << table;
    }
    // The loop checks only rows that are present; this catches a missing one.
    EXPECT_EQ(rows, 3);
}

/// A free loopback port, as the system hands one out.
int FreePort() {
    // The port stays 0 in the bind, which makes the kernel choose one, and getsockname reads back
    // the choice. The socket is closed so that the server can bind the port itself. Returns 0 on
    // failure.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    const bool ok = bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
                    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0;
    close(fd);
    return ok ? ntohs(address.sin_port) : 0;
}

TEST(ClickHouse, CollectorsStoreInClickHouseWithoutDuplicatesAndTheFunnelReadsIt) {
    const char* server = "/usr/sbin/clickhouse-server";
    if (access(server, X_OK) != 0) GTEST_SKIP() << "clickhouse-server is not installed (scripts/bootstrap --clickhouse)";
    testing_support::TempDataFolder folder;
    const int httpPort = FreePort(), tcpPort = FreePort();
    const auto data = folder.path() / "clickhouse";
    // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
    // closed before the server is started. Data and temporary paths lie inside the test's folder.
    std::ofstream(folder.path() / "config.xml")
        << "<yandex><logger><level>warning</level><console>true</console></logger>"
        << "<http_port>" << httpPort << "</http_port><tcp_port>" << tcpPort << "</tcp_port>"
        << "<listen_host>127.0.0.1</listen_host><path>" << data.string() << "/</path><tmp_path>" << data.string()
        << "/tmp/</tmp_path><users_config>/etc/clickhouse-server/users.xml</users_config>"
        << "<default_profile>default</default_profile><default_database>default</default_database>"
        << "<mark_cache_size>536870912</mark_cache_size></yandex>\n";
    Child clickhouse;
    clickhouse.Start({server, "--config-file=" + (folder.path() / "config.xml").string()}, folder.path() / "ch.log");
    httplib::Client ch("127.0.0.1", httpPort);
    ch.set_connection_timeout(1, 0);
    ch.set_read_timeout(10, 0);
    // Sends the SQL in the URL with an empty body and returns the raw reply. "failed" stands for
    // no connection or any status but 200, which lets the loop below treat a server still starting
    // as not ready.
    const auto query = [&](const std::string& sql) {
        const auto answer = ch.Post(("/?query=" + httplib::detail::encode_query_param(sql)).c_str(), "", "text/plain");
        return answer && answer->status == 200 ? answer->body : std::string("failed");
    };
    // ClickHouse ends each result row with a newline, hence "1\n".
    for (int i = 0; i < 300 && query("SELECT 1") != "1\n"; ++i) std::this_thread::sleep_for(50ms);
    ASSERT_EQ(query("SELECT 1"), "1\n") << ReadAll(folder.path() / "ch.log");

    // Two collectors, as behind a load balancer: the same batch through each is stored once.
    const std::string address = "http://127.0.0.1:" + std::to_string(httpPort);
    // Count reads the SQLite file, so with this store the rows are checked through query and the
    // collectors' answers.
    CollectorProcess first, second;
    ASSERT_TRUE(first.Start(folder.path(), 0, "1000", "1000", address)) << first.Log();
    ASSERT_TRUE(second.Start(folder.path(), 0, "1000", "1000", address)) << second.Log();
    httplib::Client a("127.0.0.1", first.port), b("127.0.0.1", second.port);
    const auto one = a.Post("/", Batch(kEvent), "application/json");
    const auto two = b.Post("/", Batch(kEvent), "application/json");
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->body, R"({"stored":1,"duplicates":0})");
    EXPECT_EQ(two->body, R"({"stored":0,"duplicates":1})");
    EXPECT_EQ(b.Post("/", "{\"events\":[", "application/json")->status, 400);

    Child game;
    game.Start(BotCommand(folder.path() / "game", second.url()), folder.path() / "bot.log");
    ASSERT_EQ(game.Wait(), 0) << ReadAll(folder.path() / "bot.log");
    Child funnel;
    // "-" sends the CSV to standard output, which Child::Start captures in funnel.csv.
    funnel.Start({std::string(CRASHROADS_BINARY_DIR) + "/server/crashroads-funnel", "--clickhouse", address, "--csv",
                  "-"},
                 folder.path() / "funnel.csv");
    ASSERT_EQ(funnel.Wait(), 0) << ReadAll(folder.path() / "funnel.csv");
    const std::string csv = ReadAll(folder.path() / "funnel.csv");
    // The fixture bot's levels (as the SQLite funnel test reads them from its lines), and
    // the hand-made event's level 1 start from a second player.
    EXPECT_NE(csv.find("\n1,0,2,2,1,0,0,"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\n2,1,1,3,0,3,1,"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\n3,2,1,3,0,3,0,"), std::string::npos) << csv;
    // FINAL merges rows with the same sorting key while reading, so equality means that no pair of
    // install and seq is left standing twice.
    EXPECT_EQ(query("SELECT count() FROM crashroads.events FINAL"), query("SELECT uniqExact(install, seq) FROM crashroads.events"));
}

}  // namespace
