/*
 * Keeps the newest texts by moving a fixed stock of strings between two vectors: Append takes one
 * from `spares` into `entries`, and clear gives them all back. The two sizes add up to `limit`
 * throughout, and a string keeps its room as it moves.
 */
#include "platform/core/LogTrail.h"

#include <algorithm>
#include <utility>

namespace platform {

LogTrail::LogTrail(std::size_t entryLimit, std::size_t entryRoom) : limit(entryLimit), entryLength(entryRoom) {
    entries.reserve(limit);
    MakeSpares();
}

LogTrail::LogTrail(const LogTrail& other) : LogTrail(other.limit, other.entryLength) {
    for (const std::string& entry : other.entries) Append(entry);
}

LogTrail& LogTrail::operator=(const LogTrail& other) {
    if (this == &other) return *this;
    LogTrail copy(other);
    std::swap(limit, copy.limit);
    std::swap(entryLength, copy.entryLength);
    entries.swap(copy.entries);
    spares.swap(copy.spares);
    return *this;
}

void LogTrail::MakeSpares() {
    spares.resize(limit > entries.size() ? limit - entries.size() : 0);
    for (std::string& spare : spares) spare.reserve(entryLength);
}

void LogTrail::clear() {
    for (std::string& entry : entries) spares.push_back(std::move(entry));
    entries.clear();
}

void LogTrail::Append(std::string_view entry) {
    // Without this, a limit of zero would count as full and rotate an empty vector.
    if (limit == 0) return;
    if (entries.size() >= limit) {
        // Full: the oldest entry's string takes the newest text.
        std::rotate(entries.begin(), entries.begin() + 1, entries.end());
        // With a, b, c held and d arriving, the rotate gives b, c, a, and a's string then becomes
        // d.
        entries.back().assign(entry);
        return;
    }
    if (spares.empty()) {
        entries.emplace_back(entry);
        return;
    }
    entries.push_back(std::move(spares.back()));
    spares.pop_back();
    entries.back().assign(entry);
}

}  // namespace platform
