#include "platform/core/Log.h"

#include <cstdio>

namespace platform {

namespace {
Log::Sink sink;
bool quiet = false;
}  // namespace

void Log::Info(std::string_view message, const Object* context) { Write(LogLevel::Info, message, context); }

void Log::Error(std::string_view message, const Object* context) { Write(LogLevel::Error, message, context); }

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
    if (sink) {
        sink(LogEntry{level, std::string(message), context});
        return;
    }
    if (level == LogLevel::Info && quiet) return;
    std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "", static_cast<int>(message.size()),
                 message.data());
}

Log::Sink Log::SetSink(Sink newSink) {
    Sink old = std::move(sink);
    sink = std::move(newSink);
    return old;
}

void Log::SetQuiet(bool q) { quiet = q; }

LogCapture::LogCapture() {
    previous = Log::SetSink([this](const LogEntry& e) { entries.push_back(e); });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous)); }

std::vector<std::string> LogCapture::Messages() const {
    std::vector<std::string> out;
    for (auto& e : entries) out.push_back(e.message);
    return out;
}

std::vector<std::string> LogCapture::Errors() const {
    std::vector<std::string> out;
    for (auto& e : entries)
        if (e.level == LogLevel::Error) out.push_back(e.message);
    return out;
}

bool LogCapture::Contains(std::string_view text) const {
    for (auto& e : entries)
        if (e.message.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace platform
