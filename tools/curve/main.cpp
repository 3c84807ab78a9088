// crashroads-curve: the catalogue's difficulty curve as a picture. Reads the level
// checker's table (the Markdown that `crashroads --headless --check --table FILE` writes)
// and draws each level's naive share against its index, coloured by difficulty, and the
// share of each model of the player panel (the columns "<model> share" after the naive one)
// as a line of its own; with --funnel, the real players' completions per start beside it.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "CurvePlot.h"
#include "platform/core/CommandLine.h"
#include "platform/core/Printable.h"

namespace {

constexpr const char* kProgram = "crashroads-curve";
constexpr const char* kAbout = "  Draws the catalogue's difficulty curve from the level checker's table.\n";

// Filled in through the references that Table hands out. An empty funnel means no players are
// drawn.
struct Options {
    // ForTool and ParseForTool must be given this same object.
    platform::CommandLine::ToolAsks asks;
    std::string checkerTable, out, funnel;
    int width = 1600, height = 800;
};

// The title and the difficulty key share the top line, and the axes' labels need room:
// a smaller picture draws them over each other.
constexpr long long kLeastWidth = 1200, kLeastHeight = 450, kMostSide = 8192;

/// "WIDTHxHEIGHT", each side within what a picture of the curve can hold.
bool ReadSize(const std::string& text, int& width, int& height) {
    // Splits at the first x, so "1600x800" gives 1600 and 800. Without an x the condition below
    // stops before it cuts the text.
    const std::size_t x = text.find('x');
    // Wider than int, so that a huge number is compared with the limits before it is narrowed.
    long long w = 0, h = 0;
    if (x == std::string::npos || !platform::CommandLine::ReadWhole(std::string_view(text).substr(0, x), w) ||
        !platform::CommandLine::ReadWhole(std::string_view(text).substr(x + 1), h) || w < kLeastWidth ||
        h < kLeastHeight || w > kMostSide || h > kMostSide)
        return false;
    // Written only once both sides have passed, so a refused size leaves the caller's values as
    // they were.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// The returned command line keeps references into o, so o must outlive it.
platform::CommandLine Table(Options& o) {
    using platform::CommandLine;
    CommandLine line = CommandLine::ForTool(o.asks);
    line.Add("--table", {"FILE"}, "the level checker's table to draw (needed)", CommandLine::Value(o.checkerTable));
    line.Add("--out", {"FILE.png"}, "the picture written (needed)", CommandLine::Value(o.out));
    line.Add("--size", {"WxH"}, "the picture's size in pixels, from 1200x450 to 8192x8192 (default 1600x800)",
             [&o](const std::string& value, std::string& error) {
                 if (ReadSize(value, o.width, o.height)) return true;
                 error = "--size needs WIDTHxHEIGHT from 1200x450 to 8192x8192, not " + platform::Quoted(value);
                 return false;
             });
    line.Add("--funnel", {"FUNNEL.csv"},
             "draws the real players' completions per start (`crashroads-funnel --csv`) beside the curve",
             CommandLine::Value(o.funnel));
    return line;
}

// Splits a Markdown row into trimmed cells: "| 3 | EASY |" gives "3" and "EASY". The closing bar
// adds no cell, as nothing follows it.
std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    std::stringstream in(row);
    std::string cell;
    std::getline(in, cell, '|');  // before the first bar
    while (std::getline(in, cell, '|')) {
        // A blank cell is kept as an empty string, or the columns after it would shift left.
        const std::size_t from = cell.find_first_not_of(' '), to = cell.find_last_not_of(' ');
        cells.push_back(from == std::string::npos ? "" : cell.substr(from, to - from + 1));
    }
    return cells;
}

/// The table's levels; a row whose index or share cannot be read is an error.
bool ReadTable(const std::string& file, std::vector<CurvePoint>& points, std::vector<std::string>& models,
               std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file + ": cannot read the file";
        return false;
    }
    // -1 stands for a column not found yet. A negative shareColumn also means the header is still
    // to come.
    int indexColumn = -1, difficultyColumn = -1, shareColumn = -1;
    std::vector<std::size_t> modelColumns;
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        // Text around the table is passed over; only lines that begin with a bar count.
        if (line.rfind("|", 0) != 0) continue;
        const std::vector<std::string> cells = Cells(line);
        // The first row with bars must be the header and name all three columns, in whatever
        // order.
        if (shareColumn < 0) {
            for (std::size_t i = 0; i < cells.size(); ++i) {
                if (cells[i] == "index") indexColumn = static_cast<int>(i);
                if (cells[i] == "difficulty") difficultyColumn = static_cast<int>(i);
                if (cells[i] == "naive share") shareColumn = static_cast<int>(i);
                const std::string suffix = " share";
                // Takes only columns to the right of the naive share, which also keeps that column
                // itself out: "fast share" there adds a model called "fast".
                if (shareColumn >= 0 && i > static_cast<std::size_t>(shareColumn) && cells[i].size() > suffix.size() &&
                    cells[i].compare(cells[i].size() - suffix.size(), suffix.size(), suffix) == 0) {
                    modelColumns.push_back(i);
                    models.push_back(cells[i].substr(0, cells[i].size() - suffix.size()));
                }
            }
            if (shareColumn < 0 || indexColumn < 0 || difficultyColumn < 0) {
                error = file + ":" + std::to_string(lineNo) + ": no index, difficulty and naive share columns";
                return false;
            }
            continue;
        }
        // Skips the dashes under the header and rows too short to hold a share. The size test goes
        // first, so cells[0] exists when it is read.
        if (cells.size() <= static_cast<std::size_t>(shareColumn) || cells[0].rfind("---", 0) == 0) continue;
        CurvePoint p;
        char* end = nullptr;
        const std::string& index = cells[static_cast<std::size_t>(indexColumn)];
        const std::string& share = cells[static_cast<std::size_t>(shareColumn)];
        p.index = static_cast<int>(std::strtol(index.c_str(), &end, 10));
        // The whole cell must be a number. Emptiness is tested apart, because strtol on an empty
        // string also stops at the terminator. This has to be settled before end is reused for the
        // share.
        const bool indexOk = !index.empty() && *end == '\0' && p.index >= 0;
        // Percent becomes a fraction: "62.5%" gives 0.625 and leaves end at the "%", which the
        // check below insists on.
        p.naiveShare = std::strtod(share.c_str(), &end) / 100;
        if (!indexOk || share.empty() || std::string_view(end) != "%" || p.naiveShare < 0 || p.naiveShare > 1) {
            error = file + ":" + std::to_string(lineNo) + ": cannot read the index '" + index + "' and naive share '" +
                    share + "'";
            return false;
        }
        p.difficulty = cells[static_cast<std::size_t>(difficultyColumn)];
        // A model's cell is "-" when it did not play the level.
        for (std::size_t column : modelColumns) {
            // A row that stops before this column counts as not played.
            const std::string cell = column < cells.size() ? cells[column] : "-";
            const double model = std::strtod(cell.c_str(), &end) / 100;
            const bool read = !cell.empty() && std::string_view(end) == "%" && model >= 0 && model <= 1;
            // Adds one entry per model even when there is no share, so modelShares[m] keeps
            // matching models[m]. For "-", strtod reads nothing and end isn't at "%", so -1 goes
            // in, which Draw takes as a gap.
            p.modelShares.push_back(read ? model : -1);
        }
        // Indices must rise strictly, so duplicates fail too. Draw takes the last point's index as
        // the highest.
        if (!points.empty() && p.index <= points.back().index) {
            error = file + ":" + std::to_string(lineNo) + ": levels out of order";
            return false;
        }
        points.push_back(p);
    }
    if (points.empty()) {
        error = file + ": no levels in the table";
        return false;
    }
    return true;
}

/// The funnel report's CSV (crashroads-funnel --csv): each level's completions per start;
/// levels nobody started are left out.
bool ReadFunnel(const std::string& file, std::vector<PlayerShare>& players, std::string& error) {
    std::ifstream in(file);
    std::string line;
    // Only the start of the header is compared, so a report with further columns on the right is
    // still accepted.
    if (!in || !std::getline(in, line) ||
        line.rfind("level,level_index,reached,starts,completions,fails,skips,completed_per_start", 0) != 0) {
        error = file + ": not the funnel report's CSV";
        return false;
    }
    for (int lineNo = 2; std::getline(in, line); ++lineNo) {
        int level = 0, index = 0, reached = 0, starts = 0, completions = 0, fails = 0, skips = 0;
        double share = 0;
        // All eight fields must be read; anything after them is ignored, while a blank line is an
        // error. The share is already a fraction here, unlike the table's percentages:
        // "3,2,50,40,30,8,2,0.75" gives index 2 and 0.75.
        if (std::sscanf(line.c_str(), "%d,%d,%d,%d,%d,%d,%d,%lf", &level, &index, &reached, &starts, &completions,
                        &fails, &skips, &share) != 8 ||
            index < 0 || share < 0 || share > 1) {
            error = file + ":" + std::to_string(lineNo) + ": cannot read the row";
            return false;
        }
        // Without starts there is no rate to show, and a ring at 0 would look like a level that
        // everybody fails.
        if (starts > 0) players.push_back({index, share});
    }
    return true;
}

}  // namespace

// Returns 2 when a needed option is missing, 1 when reading, drawing or writing fails, and 0 once
// the picture is written.
int main(int argc, char** argv) {
    Options o;
    // A value here means the run ends now with that exit code; otherwise o has been filled in.
    if (const auto exit = Table(o).ParseForTool(argc, argv, kProgram, kAbout, o.asks)) return *exit;
    if (o.checkerTable.empty() || o.out.empty()) {
        std::fprintf(stderr, "%s: --table and --out are needed\n", kProgram);
        return 2;
    }
    std::vector<CurvePoint> points;
    std::vector<std::string> models;
    std::string error;
    if (!ReadTable(o.checkerTable, points, models, error)) {
        std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
        return 1;
    }
    std::vector<PlayerShare> players;
    // The funnel is optional, but one that was asked for and can't be read stops the run before
    // anything is drawn.
    if (!o.funnel.empty() && !ReadFunnel(o.funnel, players, error)) {
        std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
        return 1;
    }
    CurvePlot plot(o.width, o.height);
    // Draw fills the pixels that Write saves, and when Draw fails the file isn't touched.
    if (!plot.Draw(points, models, error, players) || !plot.Write(o.out)) {
        // Draw sets error when it fails and Write has no way to, so an empty error means the file
        // couldn't be written. The temporary string lives until the call ends, which keeps its
        // c_str() valid.
        std::fprintf(stderr, "%s: %s\n", kProgram,
                     error.empty() ? ("cannot write " + platform::Quoted(o.out)).c_str() : error.c_str());
        return 1;
    }
    std::printf("%s: %zu levels drawn to %s\n", kProgram, points.size(), o.out.c_str());
    return 0;
}
