#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Object;

enum class LogLevel { Info, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
    /// The object the line is about (a node or component), or null; compare it,
    /// never dereference it after the sink call.
    const Object* context;
};

/// The game's log. Lines go to standard error unless a sink is installed; tests
/// capture them with LogCapture.
class Log {
public:
    static void Info(std::string_view message, const Object* context = nullptr);
    static void Error(std::string_view message, const Object* context = nullptr);
    static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

    using Sink = std::function<void(const LogEntry&)>;
    /// Replaces the output; an empty sink restores standard error. Returns the old sink.
    static Sink SetSink(Sink sink);
    /// Information lines are dropped (errors still print) while quiet; headless runs use it.
    static void SetQuiet(bool quiet);
};

/// Collects every log line while it lives, and restores the previous sink after.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries; }
    std::vector<std::string> Messages() const;
    std::vector<std::string> Errors() const;
    bool Contains(std::string_view text) const;
    void Clear() { entries.clear(); }

private:
    std::vector<LogEntry> entries;
    Log::Sink previous;
};

}  // namespace platform
