/*
 * Routes each log line: an installed sink takes it alone, otherwise it goes to the open file and,
 * if its level is high enough, to standard error. The calls named after levels all end in Write,
 * which reads the sink, file and level settings held at file scope, so a change to one affects
 * every later line. LogCapture uses the same route, installing itself as the sink and putting the
 * former one back.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <fstream>

namespace platform {

namespace {
Log::Sink sink;
bool quiet = false;
LogLevel terminal = LogLevel::Warning;
std::ofstream file;
}  // namespace

void Log::Debug(std::string_view message, const Object* context) { Write(LogLevel::Debug, message, context); }

void Log::Info(std::string_view message, const Object* context) { Write(LogLevel::Info, message, context); }

void Log::Warning(std::string_view message, const Object* context) { Write(LogLevel::Warning, message, context); }

void Log::Error(std::string_view message, const Object* context) { Write(LogLevel::Error, message, context); }

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
    if (sink) {
        sink(LogEntry{level, std::string(message), context});
        return;
    }
    // Comes before the level test, so a Debug line reaches the file even when the terminal leaves
    // it out.
    if (file.is_open()) {
        file << LevelName(level) << ": " << message << '\n';
        file.flush();  // a crash right after still leaves the line
    }
    // Quiet outranks the terminal level: with the terminal at Debug and quiet set, a Warning (2)
    // is below Error (3) and is not shown.
    const LogLevel shown = quiet ? LogLevel::Error : terminal;
    if (level < shown) return;
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    // A string_view need not end in a null character, so its length is passed along.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

void Log::SetTerminalLevel(LogLevel level) { terminal = level; }

LogLevel Log::terminalLevel() { return terminal; }

bool Log::OpenFile(const std::filesystem::path& path) {
    // Closed before anything can fail, so the errors below go to the sink or standard error, not
    // into the old file.
    if (file.is_open()) file.close();
    if (path.empty()) return true;
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) {
        Error("The log file " + path.string() + " is a symbolic link: not followed, no log file is written");
        return false;
    }
    file.open(path, std::ios::out | std::ios::trunc);
    if (!file) {
        file = std::ofstream();
        Error("Cannot write the log file " + path.string());
        return false;
    }
    return true;
}

Log::Sink Log::SetSink(Sink newSink) {
    Sink old = std::move(sink);
    sink = std::move(newSink);
    return old;
}

void Log::SetQuiet(bool q) { quiet = q; }

// The sink holds `this`, and nested captures must end in reverse order, since each puts back the
// sink it found.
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

std::vector<std::string> LogCapture::Warnings() const {
    std::vector<std::string> out;
    for (auto& e : entries)
        if (e.level == LogLevel::Warning) out.push_back(e.message);
    return out;
}

bool LogCapture::Contains(std::string_view text) const {
    for (auto& e : entries)
        if (e.message.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace platform
