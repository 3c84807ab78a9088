#pragma once

#include <memory>
#include <string>

namespace httplib {
class Client;
}

/// A ClickHouse server over its HTTP interface: one query at a time per call, the
/// answer's text back. Safe to call from several threads (a client per call).
class ClickHouse {
public:
    /// `address` as http://HOST:PORT; false with `error` set when it is not one.
    static std::unique_ptr<ClickHouse> Connect(const std::string& address, std::string& error);
    /// Runs `query` (with `body` as its data, for an INSERT); false with `error` set
    /// (ClickHouse's own message) when it fails.
    bool Query(const std::string& query, const std::string& body, std::string& answer, std::string& error) const;

private:
    std::string host;
    int port = 8123;
};
