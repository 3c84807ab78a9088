#pragma once

#include <string>

namespace platform {

/// A POST that runs without waiting: Start hands it over, Poll (once a frame) moves it
/// on and says when it is done. One request at a time.
class HttpClient {
public:
    struct Result {
        /// The HTTP status; 0 when no answer came (no connection, a timeout).
        int status = 0;
        /// Why no answer came; empty otherwise.
        std::string error;
    };

    virtual ~HttpClient() = default;
    /// Starts posting `body` as JSON to `url`; false when a request is still running
    /// or it cannot start (then Poll reports the failure).
    virtual bool Start(const std::string& url, const std::string& body) = 0;
    /// True once the request is done, with its result; false while it runs or when
    /// there is none.
    virtual bool Poll(Result& result) = 0;
    virtual bool busy() const = 0;
};

}  // namespace platform
