#include "Funnel.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include <sqlite3.h>

namespace {

struct PlayerLevel {
    int starts = 0;
    bool completed = false;
};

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

bool Funnel::Read(const std::filesystem::path& file, std::string& error) {
    rows.clear();
    playerCount = 0;
    sqlite3* db = nullptr;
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
    std::map<int, Level> levels;
    std::map<int, std::set<std::string>> reachedBy;
    std::map<int, std::vector<int>> attemptsToComplete;
    std::set<std::string> players;
    std::string current;
    std::map<int, PlayerLevel> progress;  // of the current player
    while (sqlite3_step(select) == SQLITE_ROW) {
        const std::string install = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        const int index = sqlite3_column_int(select, 2);
        if (install != current) {
            current = install;
            progress.clear();
            players.insert(install);
        }
        Level& level = levels[index];
        level.index = index;
        reachedBy[index].insert(install);
        PlayerLevel& mine = progress[index];
        if (name == "level_start") {
            ++level.starts;
            if (!mine.completed) ++mine.starts;
        } else if (name == "level_complete") {
            ++level.completions;
            // A start lost before the SDK was ready still was an attempt.
            if (!mine.completed) attemptsToComplete[index].push_back(std::max(1, mine.starts));
            mine.completed = true;
        } else if (name == "level_fail") {
            ++level.fails;
        } else if (name == "level_skip") {
            ++level.skips;
        }
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    playerCount = static_cast<int>(players.size());
    if (levels.empty()) return true;
    // Every level up to the furthest one seen gets a row, reached by nobody or not.
    const int last = levels.rbegin()->first;
    for (int index = 0; index <= last; ++index) {
        Level level = levels.count(index) ? levels[index] : Level{};
        level.index = index;
        level.reached = static_cast<int>(reachedBy[index].size());
        level.completionPerAttempt = level.starts ? static_cast<double>(level.completions) / level.starts : 0;
        level.medianAttempts = Median(attemptsToComplete[index]);
        if (index < last && level.reached > 0)
            level.dropOff = 1.0 - static_cast<double>(reachedBy[index + 1].size()) / level.reached;
        rows.push_back(level);
    }
    return true;
}

std::string Funnel::Table() const {
    std::string out = "level  reached  starts  completions  fails  skips  completed/start  median attempts  drop-off\n";
    for (const Level& l : rows) {
        char line[200];
        std::snprintf(line, sizeof line, "%5d  %7d  %6d  %11d  %5d  %5d  %15s  %15s  %8s\n", l.index + 1, l.reached,
                      l.starts, l.completions, l.fails, l.skips, Format("%.1f%%", 100 * l.completionPerAttempt).c_str(),
                      l.medianAttempts < 0 ? "-" : Format("%.1f", l.medianAttempts).c_str(),
                      l.dropOff < 0 ? "-" : Format("%.1f%%", 100 * l.dropOff).c_str());
        out += line;
    }
    return out + "players: " + std::to_string(playerCount) + "\n";
}

std::string Funnel::Csv() const {
    std::string out = "level,level_index,reached,starts,completions,fails,skips,completed_per_start,median_attempts,drop_off\n";
    for (const Level& l : rows)
        out += std::to_string(l.index + 1) + "," + std::to_string(l.index) + "," + std::to_string(l.reached) + "," +
               std::to_string(l.starts) + "," + std::to_string(l.completions) + "," + std::to_string(l.fails) + "," +
               std::to_string(l.skips) + "," + Format("%.4f", l.completionPerAttempt) + "," +
               (l.medianAttempts < 0 ? "" : Format("%.1f", l.medianAttempts)) + "," +
               (l.dropOff < 0 ? "" : Format("%.4f", l.dropOff)) + "\n";
    return out;
}
