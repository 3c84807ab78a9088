#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Object;

/// In rising order of weight.
enum class LogLevel { Debug, Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
    /// The object the line is about (a node or component), or null; compare it,
    /// never dereference it after the sink call.
    const Object* context;
};

/// The game's log. Every line goes to the sink when one is installed (tests capture
/// them all with LogCapture); otherwise to the log file, when one is open, at every
/// level, and to standard error from the terminal level up (warnings by default).
class Log {
public:
    /// What the game does step by step ("CRASH", "Trigger", ...): for the file and --verbose.
    static void Debug(std::string_view message, const Object* context = nullptr);
    static void Info(std::string_view message, const Object* context = nullptr);
    static void Warning(std::string_view message, const Object* context = nullptr);
    static void Error(std::string_view message, const Object* context = nullptr);
    static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

    using Sink = std::function<void(const LogEntry&)>;
    /// Replaces the output; an empty sink restores the file and standard error. Returns the old sink.
    static Sink SetSink(Sink sink);
    /// The lowest level standard error shows; Warning unless changed (--verbose: Debug).
    static void SetTerminalLevel(LogLevel level);
    static LogLevel terminalLevel();
    /// Only errors reach standard error while quiet; false goes back to the terminal level.
    static void SetQuiet(bool quiet);
    /// Starts a fresh log file that takes every line; false (logged) when it cannot be
    /// written. An empty path closes it.
    static bool OpenFile(const std::filesystem::path& file);
    static void CloseFile() { OpenFile({}); }
    /// Text of a level as lines show it: "debug", "info", "warning", "error".
    static const char* LevelName(LogLevel level);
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
    std::vector<std::string> Warnings() const;
    bool Contains(std::string_view text) const;
    void Clear() { entries.clear(); }

private:
    std::vector<LogEntry> entries;
    Log::Sink previous;
};

}  // namespace platform
