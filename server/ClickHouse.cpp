/*
 * Turns an address into a host and port, then sends each query as its own HTTP POST. Connect only
 * checks the text and opens no connection, so an unreachable server first shows up as a failed
 * Query.
 */
#include "ClickHouse.h"

#include <cstdlib>

#include <httplib.h>

std::unique_ptr<ClickHouse> ClickHouse::Connect(const std::string& address, std::string& error) {
    const std::string scheme = "http://";
    std::string rest = address.rfind(scheme, 0) == 0 ? address.substr(scheme.size()) : "";
    while (!rest.empty() && rest.back() == '/') rest.pop_back();
    // With "db:9000/" after the scheme, the slash is dropped, the host is "db" and the port 9000;
    // without a colon the whole text is the host and the default port stays.
    const std::size_t colon = rest.rfind(':');
    auto server = std::make_unique<ClickHouse>();
    server->host = rest.substr(0, colon);
    if (colon != std::string::npos) server->port = std::atoi(rest.c_str() + colon + 1);
    if (server->host.empty() || rest.find('/') != std::string::npos || server->port <= 0 || server->port > 65535) {
        error = "not an http://HOST:PORT address: " + address;
        return nullptr;
    }
    return server;
}

bool ClickHouse::Query(const std::string& query, const std::string& body, std::string& answer,
                       std::string& error) const {
    httplib::Client client(host, port);
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(30, 0);
    // The statement travels in the URL, which leaves the body free for the rows of an INSERT.
    const auto result =
        client.Post(("/?query=" + httplib::detail::encode_query_param(query)).c_str(), body, "text/plain");
    if (!result) {
        error = "ClickHouse at " + host + ":" + std::to_string(port) + " not reached";
        return false;
    }
    if (result->status != 200) {
        error = "ClickHouse: HTTP " + std::to_string(result->status) + ": " + result->body.substr(0, 300);
        return false;
    }
    answer = result->body;
    return true;
}
