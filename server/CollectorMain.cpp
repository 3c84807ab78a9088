// crashroads-collector: takes the game's analytics batches over HTTP and stores them.
// Port 0 picks a free one; the first line says which. Every refusal is one log line.
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <httplib.h>

#include "ClickHouseStore.h"
#include "ClientAddress.h"
#include "Collector.h"
#include "EventStore.h"
#include "PostGate.h"
#include "platform/core/CommandLine.h"
#include "platform/services/AnalyticsEvent.h"

namespace {

constexpr const char* kProgram = "crashroads-collector";
constexpr const char* kAbout = "  Takes the game's analytics batches over HTTP and stores them.\n";

struct Options {
    platform::CommandLine::ToolAsks asks;
    std::string host = "127.0.0.1", db, clickhouse;
    // -1 means not given, since 0 is a real choice; main refuses to start on it.
    int port = -1;
    double rate = 20, burst = 40;
    std::vector<std::string> proxies;
    int threads = 32;
};

// Builds the option table around `o`: parsing writes the checked values into its fields, so `o`
// must outlive the returned table.
platform::CommandLine Table(Options& o) {
    using platform::CommandLine;
    CommandLine line = CommandLine::ForTool(o.asks);
    line.Add("--port", {"N"}, "the port to listen on (needed); 0 picks a free one, which the first line names",
             CommandLine::Whole(o.port, 0, 65535, "--port needs a port from 0 to 65535"));
    line.Add("--db", {"FILE"}, "stores the events in this SQLite file", CommandLine::Value(o.db));
    line.Add("--clickhouse", {"URL"}, "stores the events in the ClickHouse at `http://HOST:PORT` in place of `--db`",
             CommandLine::Value(o.clickhouse));
    line.Add("--host", {"ADDRESS"}, "the address to listen on (default 127.0.0.1)", CommandLine::Value(o.host));
    line.Add("--rate", {"POSTS_PER_S"}, "posts a second one sender may make (default 20)",
             CommandLine::Decimal(
                 o.rate, [](double r) { return r > 0; }, "--rate needs posts a second above 0"));
    line.Add("--burst", {"N"}, "posts one sender may make at once before `--rate` holds it (default 40)",
             CommandLine::Decimal(
                 o.burst, [](double b) { return b >= 1; }, "--burst needs a number from 1"));
    line.Add("--trust-proxy", {"ADDRESS"},
             "a load balancer: its posts count against the sender it names last in `X-Forwarded-For`; repeatable",
             CommandLine::Append(o.proxies));
    line.Add("--threads", {"N"}, "requests served at once (default 32)",
             CommandLine::Whole(o.threads, 1, 1024, "--threads needs a whole number from 1 to 1024"));
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    // A set result means the run ends here with that exit code, before a store or port is opened.
    if (const auto exit = Table(o).ParseForTool(argc, argv, kProgram, kAbout, o.asks)) return *exit;
    // The two emptiness tests are equal when both stores are named or neither is, so exactly one
    // gets through. Exit code 2 marks wrong usage; a failure to open the store or to listen gives
    // 1.
    if (o.port < 0 || o.db.empty() == o.clickhouse.empty()) {
        std::fprintf(stderr, "%s: --port and one of --db and --clickhouse are needed\n", kProgram);
        return 2;
    }

    std::string error;
    std::unique_ptr<EventSink> store;
    if (o.clickhouse.empty()) store = EventStore::Open(o.db, error);
    else store = ClickHouseStore::Open(o.clickhouse, error);
    if (!store) {
        std::fprintf(stderr, "%s: cannot open %s: %s\n", kProgram, (o.db.empty() ? o.clickhouse : o.db).c_str(),
                     error.c_str());
        return 1;
    }
    // The collector keeps references to the store and the gate, and the handlers to the collector
    // and the senders. All are declared before the server, so they are destroyed after it.
    PostGate gate(o.rate, o.burst);
    Collector collector(*store, gate);
    const ClientAddress senders(std::set<std::string>(o.proxies.begin(), o.proxies.end()));

    httplib::Server server;
    // A worker serves one connection at a time: with a connection kept open per player,
    // a few hundred players would hold every worker idle while the rest time out. One
    // request a connection keeps the workers turning over.
    server.new_task_queue = [threads = o.threads] {
        // The server takes ownership of the pool.
        return new httplib::ThreadPool(static_cast<std::size_t>(threads));
    };
    server.set_keep_alive_max_count(1);
    // The page posts from its own origin; events carry no credentials, so any origin may.
    server.set_default_headers({{"Access-Control-Allow-Origin", "*"}});
    // A browser asks with OPTIONS before it posts JSON to another origin, and without these
    // headers it would not send the post. It may remember the answer for up to 86400 seconds, one
    // day.
    server.Options(".*", [](const httplib::Request&, httplib::Response& response) {
        response.set_header("Access-Control-Allow-Methods", "POST");
        response.set_header("Access-Control-Allow-Headers", "Content-Type");
        response.set_header("Access-Control-Max-Age", "86400");
        response.status = 204;
    });
    // Bigger bodies are refused by the server before they are read.
    server.set_payload_max_length(platform::AnalyticsEvent::maxBodyBytes);
    // Bounds how long a worker waits on a silent connection: five seconds without data.
    server.set_read_timeout(5, 0);
    // Runs on several workers at once, so the gate and the store it reaches through the collector
    // must take concurrent calls.
    server.Post(".*", [&collector, &senders](const httplib::Request& request, httplib::Response& response) {
        const Collector::Answer answer =
            collector.Post(senders.Of(request.remote_addr, request.get_header_value("X-Forwarded-For")),
                           request.get_header_value("Content-Type"), request.body);
        response.status = answer.status;
        // A 200 carries the counts as JSON, a refusal its plain reason, which the logger below
        // reads back from the body.
        response.set_content(answer.body, answer.status < 300 ? "application/json" : "text/plain");
    });
    // Called for responses the server makes itself as well as for those of the handlers. Statuses
    // under 400 are skipped, so stored batches and OPTIONS answers leave no line.
    server.set_logger([&senders](const httplib::Request& request, const httplib::Response& response) {
        if (response.status < 400) return;
        // The server's own refusals (a body over the limit, a broken request) carry no text.
        const std::string reason = !response.body.empty()  ? response.body
                                   : response.status == 413 ? "body too large"
                                                            : "malformed request";
        // Resolved in the same way as for the gate, so a refusal is logged under the address it
        // was counted against.
        const std::string sender = senders.Of(request.remote_addr, request.get_header_value("X-Forwarded-For"));
        std::printf("refused %s %s %s: HTTP %d, %s\n", sender.c_str(), request.method.c_str(),
                    request.path.substr(0, 80).c_str(), response.status, reason.c_str());
        std::fflush(stdout);
    });
    int port = o.port;
    // Binding is separate from serving so that the real port is known for the line printed below.
    // A failed bind gives -1 on either path.
    if (port == 0) port = server.bind_to_any_port(o.host);
    else if (!server.bind_to_port(o.host, port)) port = -1;
    if (port <= 0) {
        std::fprintf(stderr, "%s: cannot listen on %s\n", kProgram, o.host.c_str());
        return 1;
    }
    std::printf("collector: listening on http://%s:%d/, storing in %s\n", o.host.c_str(), port,
                o.db.empty() ? (o.clickhouse + " (ClickHouse)").c_str() : o.db.c_str());
    // Flushed at once: a piped stdout is buffered, and a program waiting to learn the port would
    // otherwise see nothing while the server runs.
    std::fflush(stdout);
    // Blocks while the server runs; a false result becomes exit code 1.
    return server.listen_after_bind() ? 0 : 1;
}
