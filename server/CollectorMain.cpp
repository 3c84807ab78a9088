// crashroads-collector: takes the game's analytics batches over HTTP and stores them.
//   crashroads-collector --port N (--db FILE | --clickhouse http://HOST:PORT) [--host ADDRESS]
//                        [--rate POSTS_PER_S] [--burst N] [--trust-proxy ADDRESS]... [--threads N]
// Port 0 picks a free one; the first line says which. Every refusal is one log line.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include <httplib.h>

#include "ClickHouseStore.h"
#include "ClientAddress.h"
#include "Collector.h"
#include "EventStore.h"
#include "PostGate.h"
#include "platform/services/AnalyticsEvent.h"

namespace {

int Usage(const char* why) {
    std::fprintf(stderr,
                 "crashroads-collector: %s\n"
                 "usage: crashroads-collector --port N (--db FILE | --clickhouse http://HOST:PORT) [--host ADDRESS]\n"
                 "                            [--rate POSTS_PER_S] [--burst N] [--trust-proxy ADDRESS]... [--threads N]\n",
                 why);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string host = "127.0.0.1", db, clickhouse;
    int port = -1;
    double rate = 20, burst = 40;
    std::set<std::string> proxies;
    long threads = 32;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage(("missing value for " + arg).c_str());
        const char* value = argv[++i];
        char* end = nullptr;
        if (arg == "--port") port = static_cast<int>(std::strtol(value, &end, 10));
        else if (arg == "--db") db = value;
        else if (arg == "--clickhouse") clickhouse = value;
        else if (arg == "--host") host = value;
        else if (arg == "--rate") rate = std::strtod(value, &end);
        else if (arg == "--burst") burst = std::strtod(value, &end);
        else if (arg == "--trust-proxy") proxies.insert(value);
        else if (arg == "--threads") threads = std::strtol(value, &end, 10);
        else return Usage(("unknown option " + arg).c_str());
        if (end && *end) return Usage(("not a number: " + std::string(value)).c_str());
    }
    if (port < 0 || port > 65535 || db.empty() == clickhouse.empty())
        return Usage("--port and one of --db and --clickhouse are needed");
    if (rate <= 0 || burst < 1) return Usage("--rate must be above 0 and --burst at least 1");
    if (threads < 1 || threads > 1024) return Usage("--threads must be 1 to 1024");

    std::string error;
    std::unique_ptr<EventSink> store;
    if (clickhouse.empty()) store = EventStore::Open(db, error);
    else store = ClickHouseStore::Open(clickhouse, error);
    if (!store) {
        std::fprintf(stderr, "crashroads-collector: cannot open %s: %s\n", (db.empty() ? clickhouse : db).c_str(),
                     error.c_str());
        return 1;
    }
    PostGate gate(rate, burst);
    Collector collector(*store, gate);
    const ClientAddress senders(proxies);

    httplib::Server server;
    // A worker serves one connection at a time: with a connection kept open per player,
    // a few hundred players would hold every worker idle while the rest time out. One
    // request a connection keeps the workers turning over.
    server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    server.set_keep_alive_max_count(1);
    // The page posts from its own origin; events carry no credentials, so any origin may.
    server.set_default_headers({{"Access-Control-Allow-Origin", "*"}});
    server.Options(".*", [](const httplib::Request&, httplib::Response& response) {
        response.set_header("Access-Control-Allow-Methods", "POST");
        response.set_header("Access-Control-Allow-Headers", "Content-Type");
        response.set_header("Access-Control-Max-Age", "86400");
        response.status = 204;
    });
    // Bigger bodies are refused by the server before they are read.
    server.set_payload_max_length(platform::AnalyticsEvent::maxBodyBytes);
    server.set_read_timeout(5, 0);
    server.Post(".*", [&collector, &senders](const httplib::Request& request, httplib::Response& response) {
        const Collector::Answer answer =
            collector.Post(senders.Of(request.remote_addr, request.get_header_value("X-Forwarded-For")),
                           request.get_header_value("Content-Type"), request.body);
        response.status = answer.status;
        response.set_content(answer.body, answer.status < 300 ? "application/json" : "text/plain");
    });
    server.set_logger([&senders](const httplib::Request& request, const httplib::Response& response) {
        if (response.status < 400) return;
        // The server's own refusals (a body over the limit, a broken request) carry no text.
        const std::string reason = !response.body.empty()  ? response.body
                                   : response.status == 413 ? "body too large"
                                                            : "malformed request";
        const std::string sender = senders.Of(request.remote_addr, request.get_header_value("X-Forwarded-For"));
        std::printf("refused %s %s %s: HTTP %d, %s\n", sender.c_str(), request.method.c_str(),
                    request.path.substr(0, 80).c_str(), response.status, reason.c_str());
        std::fflush(stdout);
    });
    if (port == 0) port = server.bind_to_any_port(host);
    else if (!server.bind_to_port(host, port)) port = -1;
    if (port <= 0) {
        std::fprintf(stderr, "crashroads-collector: cannot listen on %s\n", host.c_str());
        return 1;
    }
    std::printf("collector: listening on http://%s:%d/, storing in %s\n", host.c_str(), port,
                db.empty() ? (clickhouse + " (ClickHouse)").c_str() : db.c_str());
    std::fflush(stdout);
    return server.listen_after_bind() ? 0 : 1;
}
