/*
 * Turns stored events into per-level figures. Read and ReadClickHouse fetch install, name and
 * level from their store and feed them row by row to Count, which gathers them in a Tally; Finish
 * then turns the Tally into rows and a player count. Both queries must sort by install and then
 * sequence number, because Count keeps the progress of just one player at a time. Table and Csv
 * format the rows of the last successful read.
 */
#include "Funnel.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include <sqlite3.h>

#include "ClickHouse.h"
#include "ClickHouseStore.h"

namespace {

struct PlayerLevel {
    int starts = 0;
    bool completed = false;
};

// Takes a copy because it sorts. An even count averages the middle two, with 2.0 keeping the
// fraction: {1, 2} gives 1.5. The -1 for no values is what Table and Csv test for.
double Median(std::vector<int> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

std::string Format(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

struct Funnel::Tally {
    std::map<int, Level> levels;
    // Sets, so a player with many events on a level counts once.
    std::map<int, std::set<std::string>> reachedBy;
    // One entry for each player who completed the level, added at the first completion.
    std::map<int, std::vector<int>> attemptsToComplete;
    std::set<std::string> players;
    std::string current;
    std::map<int, PlayerLevel> progress;  // of the current player
};

void Funnel::Count(Tally& t, const std::string& install, const std::string& name, int index) {
    // A new install id means the previous player's events are over. If a player's events came in
    // separate runs, the cleared progress would make their attempts and first completions count
    // wrongly.
    if (install != t.current) {
        t.current = install;
        t.progress.clear();
        t.players.insert(install);
    }
    Level& level = t.levels[index];
    level.index = index;
    t.reachedBy[index].insert(install);
    PlayerLevel& mine = t.progress[index];
    if (name == "level_start") {
        ++level.starts;
        // Starts after the first completion still raise the level's total but not the player's
        // attempts. For start, fail, start, complete, start, complete the level gets 3 starts and
        // 2 completions, and the player adds a single entry of 2 attempts.
        if (!mine.completed) ++mine.starts;
    } else if (name == "level_complete") {
        ++level.completions;
        // A start lost before the SDK was ready still was an attempt.
        if (!mine.completed) t.attemptsToComplete[index].push_back(std::max(1, mine.starts));
        mine.completed = true;
    } else if (name == "level_fail") {
        ++level.fails;
    } else if (name == "level_skip") {
        ++level.skips;
    }
}

void Funnel::Finish(Tally& t) {
    // Replaces the rows of an earlier read, also when no level was seen.
    rows.clear();
    playerCount = static_cast<int>(t.players.size());
    if (t.levels.empty()) return;
    // Every level up to the furthest one seen gets a row, reached by nobody or not.
    const int last = t.levels.rbegin()->first;
    for (int index = 0; index <= last; ++index) {
        Level level = t.levels.count(index) ? t.levels[index] : Level{};
        level.index = index;
        level.reached = static_cast<int>(t.reachedBy[index].size());
        // The cast avoids integer division: 2 completions in 3 starts give about 0.67, not 0.
        // Replays count on both sides.
        level.completionPerAttempt = level.starts ? static_cast<double>(level.completions) / level.starts : 0;
        level.medianAttempts = Median(t.attemptsToComplete[index]);
        // The last level has no next one to compare with, and an unreached level would divide by
        // zero, so both keep -1. With 40 players on this level and 30 on the next, the drop-off is
        // 0.25.
        if (index < last && level.reached > 0)
            level.dropOff = 1.0 - static_cast<double>(t.reachedBy[index + 1].size()) / level.reached;
        rows.push_back(level);
    }
}

bool Funnel::Read(const std::filesystem::path& file, std::string& error) {
    sqlite3* db = nullptr;
    // Read-only mode makes a missing file an error instead of creating an empty database.
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT install, name, level FROM events WHERE level IS NOT NULL ORDER BY install, seq",
                           -1, &select, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        sqlite3_close(db);
        return false;
    }
    Tally tally;
    while (sqlite3_step(select) == SQLITE_ROW)
        Count(tally, reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
              reinterpret_cast<const char*>(sqlite3_column_text(select, 1)), sqlite3_column_int(select, 2));
    // The statement must go first: sqlite3_close refuses to close a connection that still has one.
    sqlite3_finalize(select);
    sqlite3_close(db);
    Finish(tally);
    return true;
}

bool Funnel::ReadClickHouse(const std::string& address, std::string& error) {
    const auto server = ClickHouse::Connect(address, error);
    std::string answer;
    // FINAL merges away a duplicate that two collectors both stored.
    if (!server || !server->Query(std::string("SELECT install, name, level FROM ") + ClickHouseStore::table +
                                      " FINAL WHERE level >= 0 ORDER BY install, seq FORMAT TabSeparated",
                                  "", answer, error))
        return false;
    Tally tally;
    // Splitting at whitespace relies on install ids and names being non-empty and free of spaces;
    // otherwise the fields would shift.
    std::istringstream lines(answer);
    std::string install, name;
    int index = 0;
    while (lines >> install >> name >> index) Count(tally, install, name, index);
    Finish(tally);
    return true;
}

std::string Funnel::Table() const {
    std::string out = "level  reached  starts  completions  fails  skips  completed/start  median attempts  drop-off\n";
    for (const Level& l : rows) {
        char line[200];
        // Column widths match the header's words, so change both together. The strings made by
        // Format live until the whole call ends, which keeps their c_str pointers valid.
        std::snprintf(line, sizeof line, "%5d  %7d  %6d  %11d  %5d  %5d  %15s  %15s  %8s\n", l.index + 1, l.reached,
                      l.starts, l.completions, l.fails, l.skips, Format("%.1f%%", 100 * l.completionPerAttempt).c_str(),
                      l.medianAttempts < 0 ? "-" : Format("%.1f", l.medianAttempts).c_str(),
                      l.dropOff < 0 ? "-" : Format("%.1f%%", 100 * l.dropOff).c_str());
        out += line;
    }
    return out + "players: " + std::to_string(playerCount) + "\n";
}

std::string Funnel::Csv() const {
    // Unlike Table, shares are written as fractions, and a missing value is an empty field: a
    // drop-off of a quarter is 0.2500 here and 25.0% there.
    std::string out = "level,level_index,reached,starts,completions,fails,skips,completed_per_start,median_attempts,drop_off\n";
    for (const Level& l : rows)
        out += std::to_string(l.index + 1) + "," + std::to_string(l.index) + "," + std::to_string(l.reached) + "," +
               std::to_string(l.starts) + "," + std::to_string(l.completions) + "," + std::to_string(l.fails) + "," +
               std::to_string(l.skips) + "," + Format("%.4f", l.completionPerAttempt) + "," +
               (l.medianAttempts < 0 ? "" : Format("%.1f", l.medianAttempts)) + "," +
               (l.dropOff < 0 ? "" : Format("%.4f", l.dropOff)) + "\n";
    return out;
}
