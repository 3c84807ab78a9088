/*
 * Posts one JSON body at a time through libcurl's multi interface. Make creates the handles and
 * headers once, Start sets up a request, and repeated Poll calls move it forward until one of them
 * returns its result. A request libcurl will not take is reported by the next Poll as well. Under
 * Emscripten Make returns null.
 */
#include "platform/services/CurlHttpClient.h"

#ifndef __EMSCRIPTEN__
#include <mutex>

#include <curl/curl.h>
#endif

namespace platform {

#ifdef __EMSCRIPTEN__

// The page posts through the browser's fetch instead (frontend::WebHttpClient).
std::unique_ptr<HttpClient> CurlHttpClient::Make(const std::vector<std::string>&) { return nullptr; }
CurlHttpClient::~CurlHttpClient() = default;
bool CurlHttpClient::Start(const std::string&, const std::string&) { return false; }
bool CurlHttpClient::Poll(Result&) { return false; }

#else

namespace {
// Claims every byte as handled, since a smaller count would make libcurl abort the transfer.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }
}  // namespace

std::unique_ptr<HttpClient> CurlHttpClient::Make(const std::vector<std::string>& extraHeaders) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::unique_ptr<CurlHttpClient> client(new CurlHttpClient());
    client->multi = curl_multi_init();
    client->easy = curl_easy_init();
    // Dropping `client` runs the destructor, which frees whichever handle was made.
    if (!client->multi || !client->easy) return nullptr;
    client->headers = curl_slist_append(nullptr, "Content-Type: application/json");
    for (const std::string& header : extraHeaders)
        client->headers = curl_slist_append(static_cast<curl_slist*>(client->headers), header.c_str());
    return client;
}

CurlHttpClient::~CurlHttpClient() {
    // A handle must leave the multi before it is cleaned up, and the header list goes last because
    // the handle refers to it.
    if (running) curl_multi_remove_handle(static_cast<CURLM*>(multi), static_cast<CURL*>(easy));
    if (easy) curl_easy_cleanup(static_cast<CURL*>(easy));
    if (multi) curl_multi_cleanup(static_cast<CURLM*>(multi));
    curl_slist_free_all(static_cast<curl_slist*>(headers));
}

bool CurlHttpClient::Start(const std::string& url, const std::string& body) {
    if (running) return false;
    CURL* handle = static_cast<CURL*>(easy);
    // Clears the options but keeps open connections for reuse, so every option has to be set again
    // below.
    curl_easy_reset(handle);
    // libcurl keeps only a pointer to the POST data, so the body must live in a member until the
    // transfer ends.
    payload = body;
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, payload.data());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(payload.size()));
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(headers));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, Discard);
    // Keeps libcurl from using signals for timeouts, which is unsafe in a program with threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // Five seconds to connect, fifteen for the whole request including that; past either, Poll
    // reports status 0.
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, 5L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, 15L);
    const CURLMcode added = curl_multi_add_handle(static_cast<CURLM*>(multi), handle);
    if (added != CURLM_OK) {
        startError = curl_multi_strerror(added);
        return false;
    }
    running = true;
    return true;
}

bool CurlHttpClient::Poll(Result& result) {
    if (!startError.empty()) {
        result = {0, std::move(startError)};
        // A moved-from string has no certain content; clearing it makes sure the error is reported
        // once.
        startError.clear();
        return true;
    }
    if (!running) return false;
    CURLM* m = static_cast<CURLM*>(multi);
    int active = 0;
    curl_multi_perform(m, &active);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        long status = 0;
        curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &status);
        // Status 0 means no complete HTTP answer. A 404 still counts as a finished transfer, so it
        // arrives as 404 with an empty error.
        result.status = message->data.result == CURLE_OK ? static_cast<int>(status) : 0;
        result.error = message->data.result == CURLE_OK ? "" : curl_easy_strerror(message->data.result);
        // Removing the handle invalidates `message`, so the result is read first; it also lets
        // Start add the handle again.
        curl_multi_remove_handle(m, message->easy_handle);
        running = false;
        return true;
    }
    return false;
}

#endif

}  // namespace platform
