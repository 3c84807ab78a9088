#pragma once

#include <string>

class EventSink;
class PostGate;

/// What the collector does with one POST, apart from HTTP itself: admits it past the
/// gate, checks the batch and stores it. A refusal's body is its one-line reason.
class Collector {
public:
    struct Answer {
        int status = 200;
        std::string body;
    };

    Collector(EventSink& events, PostGate& postGate) : store(events), gate(postGate) {}
    Answer Post(const std::string& address, const std::string& contentType, const std::string& body);

private:
    EventSink& store;
    PostGate& gate;
};
