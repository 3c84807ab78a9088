#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// A bounded trail of short texts, oldest first, keeping the newest `entryLimit` entries.
/// Its strings are made with the trail, each with room for `entryRoom` characters,
/// and then reused, so that appending (which objects may do every frame) allocates
/// nothing for texts up to that length.
class LogTrail {
public:
    using const_iterator = std::vector<std::string>::const_iterator;
    using iterator = const_iterator;

    LogTrail(std::size_t entryLimit, std::size_t entryRoom);
    /// The other's entries, in strings of this trail's own.
    LogTrail(const LogTrail& other);
    LogTrail& operator=(const LogTrail& other);

    /// Adds `entry` as the newest, dropping the oldest when the trail is full.
    void Append(std::string_view entry);
    /// Forgets every entry; their strings serve the next ones.
    void clear();

    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    const std::string& operator[](std::size_t index) const { return entries[index]; }
    const std::string& front() const { return entries.front(); }
    const std::string& back() const { return entries.back(); }
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }
    operator const std::vector<std::string>&() const { return entries; }
    friend bool operator==(const LogTrail& trail, const std::vector<std::string>& texts) {
        return trail.entries == texts;
    }

private:
    /// Spare strings for every entry the trail has room for and does not hold.
    void MakeSpares();

    std::size_t limit;
    std::size_t entryLength;
    std::vector<std::string> entries;
    std::vector<std::string> spares;
};

}  // namespace platform
