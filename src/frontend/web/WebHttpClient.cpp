#include "frontend/web/WebHttpClient.h"

#include <cstring>

#include <emscripten/fetch.h>

namespace frontend {

struct WebHttpClient::Transfer {
    std::string body;
    bool done = false;
    int status = 0;
    /// The client went away while the request ran: the callback frees this.
    bool orphaned = false;
};

namespace {

void Ended(emscripten_fetch_t* fetch) {
    auto* transfer = static_cast<WebHttpClient::Transfer*>(fetch->userData);
    // Success is a 2xx; an error carries the status, or 0 when no answer came.
    transfer->status = fetch->status;
    transfer->done = true;
    emscripten_fetch_close(fetch);
    if (transfer->orphaned) delete transfer;
}

}  // namespace

WebHttpClient::WebHttpClient() : transfer(new Transfer()) {}

WebHttpClient::~WebHttpClient() {
    if (running && !transfer->done) transfer->orphaned = true;
    else delete transfer;
}

bool WebHttpClient::Start(const std::string& url, const std::string& body) {
    if (running) return false;
    transfer->body = body;
    transfer->done = false;
    transfer->status = 0;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "POST");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    static const char* const headers[] = {"Content-Type", "application/json", nullptr};
    attr.requestHeaders = headers;
    attr.requestData = transfer->body.data();
    attr.requestDataSize = transfer->body.size();
    attr.timeoutMSecs = 15000;
    attr.userData = transfer;
    attr.onsuccess = Ended;
    attr.onerror = Ended;
    // A fetch that cannot start is reported by the next Poll as no answer.
    if (!emscripten_fetch(&attr, url.c_str())) transfer->done = true;
    running = true;
    return true;
}

bool WebHttpClient::Poll(Result& result) {
    if (!running || !transfer->done) return false;
    running = false;
    result.status = transfer->status;
    result.error = transfer->status == 0 ? "the collector did not answer" : "";
    return true;
}

}  // namespace frontend
