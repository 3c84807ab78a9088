#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/services/HttpClient.h"

namespace platform {

/// HttpClient on libcurl's multi interface: the transfer advances only inside Poll,
/// never blocking (names are resolved on curl's own thread). Plain HTTP and HTTPS only.
class CurlHttpClient : public HttpClient {
public:
    /// Null where the platform has no curl (the browser). `extraHeaders` are sent with
    /// every request ("Name: value"), beside the JSON content type.
    static std::unique_ptr<HttpClient> Make(const std::vector<std::string>& extraHeaders = {});
    ~CurlHttpClient() override;

    bool Start(const std::string& url, const std::string& body) override;
    bool Poll(Result& result) override;
    bool busy() const override { return running; }

private:
    CurlHttpClient() = default;
    void* multi = nullptr;
    void* easy = nullptr;
    void* headers = nullptr;
    std::string payload;
    bool running = false;
    /// A request that could not start, reported by the next Poll.
    std::string startError;
};

}  // namespace platform
