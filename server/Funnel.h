#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

/// The level funnel of the collected events: per level how many players reached it and
/// how they fared. A player is an install id; their events are read in sequence order.
class Funnel {
public:
    struct Level {
        int index = 0;
        /// Players with any event of this level.
        int reached = 0;
        int starts = 0;
        int completions = 0;
        int fails = 0;
        int skips = 0;
        /// Completions / starts; 0 without starts.
        double completionPerAttempt = 0;
        /// Over the players who completed it: the starts up to their first completion;
        /// negative when nobody completed it.
        double medianAttempts = -1;
        /// Share of this level's players who never reached the next; negative for the last.
        double dropOff = -1;
    };

    /// Reads the collector's SQLite file; false with `error` set when it cannot.
    bool Read(const std::filesystem::path& file, std::string& error);
    /// Reads the collector's ClickHouse table (at http://HOST:PORT) instead.
    bool ReadClickHouse(const std::string& address, std::string& error);
    const std::vector<Level>& levels() const { return rows; }
    int players() const { return playerCount; }

    /// An aligned text table, levels shown as the player counts them (LEVEL 1 = index 0).
    std::string Table() const;
    std::string Csv() const;

private:
    struct Tally;
    /// The rows from one player's events after another's, each in sequence order.
    void Count(Tally& tally, const std::string& install, const std::string& name, int index);
    void Finish(Tally& tally);

    std::vector<Level> rows;
    int playerCount = 0;
};
