#pragma once

#include <memory>
#include <string>

#include "platform/services/HttpClient.h"

namespace frontend {

/// HttpClient on the browser's fetch (emscripten's fetch API): the request runs in the
/// browser while the game goes on, and Poll reads its end. The collector must answer
/// the page's CORS preflight when it sits at another origin (crashroads-collector does).
class WebHttpClient : public platform::HttpClient {
public:
    WebHttpClient();
    ~WebHttpClient() override;

    bool Start(const std::string& url, const std::string& body) override;
    bool Poll(Result& result) override;
    bool busy() const override { return running; }

    /// What a fetch's callbacks write; outlives the client when it is dropped mid-request.
    struct Transfer;

private:
    Transfer* transfer = nullptr;
    bool running = false;
};

}  // namespace frontend
