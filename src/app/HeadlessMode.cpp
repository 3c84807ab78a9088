/*
 * Filters log entries, words them and picks their stream. Write is the way in and asks the mode
 * for Shows, plainPrefix, Stamp and Note, so a derived mode changes the output without touching
 * the routing.
 */
#include "app/HeadlessMode.h"

#include <cstdio>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"

namespace app {

bool HeadlessMode::Serious(const platform::LogEntry& entry) { return entry.level >= platform::LogLevel::Warning; }

std::string HeadlessMode::LogLine(const platform::LogEntry& entry, const char* plain) {
    std::string line = entry.level == platform::LogLevel::Error     ? "error: "
                       : entry.level == platform::LogLevel::Warning ? "warning: "
                                                                    : plain;
    line += entry.message;
    // The cast gives null for a missing context or one that is no component; the line then ends
    // with the message.
    if (const auto* component = dynamic_cast<const platform::Component*>(entry.context))
        line += " (" + component->node().name + ")";
    return line;
}

void HeadlessMode::Note(const std::string& line) { std::printf("%s%s\n", Stamp().c_str(), line.c_str()); }

void HeadlessMode::Write(const platform::LogEntry& entry) {
    if (!Serious(entry) && !Shows(entry)) return;
    const std::string line = LogLine(entry, plainPrefix());
    if (!Serious(entry)) return Note(line);
    // Flushing keeps lines already printed ahead of this one when both streams share a terminal.
    std::fflush(stdout);
    std::fprintf(stderr, "%s%s\n", Stamp().c_str(), line.c_str());
}

}  // namespace app
