// crashroads-curve: the catalogue's difficulty curve as a picture. Reads the level
// checker's table (the Markdown that `crashroads --headless --check --table FILE` writes)
// and draws each level's naive share against its index, coloured by difficulty, and the
// share of each model of the player panel (the columns "<model> share" after the naive one)
// as a line of its own.
//
//   crashroads-curve --table FILE --out FILE.png [--size WxH] [--funnel FUNNEL.csv]
// With --funnel, the real players' completions per start (crashroads-funnel --csv) are drawn beside it.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "CurvePlot.h"

namespace {

std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    std::stringstream in(row);
    std::string cell;
    std::getline(in, cell, '|');  // before the first bar
    while (std::getline(in, cell, '|')) {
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
    int indexColumn = -1, difficultyColumn = -1, shareColumn = -1;
    std::vector<std::size_t> modelColumns;
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        if (line.rfind("|", 0) != 0) continue;
        const std::vector<std::string> cells = Cells(line);
        if (shareColumn < 0) {
            for (std::size_t i = 0; i < cells.size(); ++i) {
                if (cells[i] == "index") indexColumn = static_cast<int>(i);
                if (cells[i] == "difficulty") difficultyColumn = static_cast<int>(i);
                if (cells[i] == "naive share") shareColumn = static_cast<int>(i);
                const std::string suffix = " share";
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
        if (cells.size() <= static_cast<std::size_t>(shareColumn) || cells[0].rfind("---", 0) == 0) continue;
        CurvePoint p;
        char* end = nullptr;
        const std::string& index = cells[static_cast<std::size_t>(indexColumn)];
        const std::string& share = cells[static_cast<std::size_t>(shareColumn)];
        p.index = static_cast<int>(std::strtol(index.c_str(), &end, 10));
        const bool indexOk = !index.empty() && *end == '\0' && p.index >= 0;
        p.naiveShare = std::strtod(share.c_str(), &end) / 100;
        if (!indexOk || share.empty() || std::string_view(end) != "%" || p.naiveShare < 0 || p.naiveShare > 1) {
            error = file + ":" + std::to_string(lineNo) + ": cannot read the index '" + index + "' and naive share '" +
                    share + "'";
            return false;
        }
        p.difficulty = cells[static_cast<std::size_t>(difficultyColumn)];
        // A model's cell is "-" when it did not play the level.
        for (std::size_t column : modelColumns) {
            const std::string cell = column < cells.size() ? cells[column] : "-";
            const double model = std::strtod(cell.c_str(), &end) / 100;
            const bool read = !cell.empty() && std::string_view(end) == "%" && model >= 0 && model <= 1;
            p.modelShares.push_back(read ? model : -1);
        }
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
    if (!in || !std::getline(in, line) ||
        line.rfind("level,level_index,reached,starts,completions,fails,skips,completed_per_start", 0) != 0) {
        error = file + ": not the funnel report's CSV";
        return false;
    }
    for (int lineNo = 2; std::getline(in, line); ++lineNo) {
        int level = 0, index = 0, reached = 0, starts = 0, completions = 0, fails = 0, skips = 0;
        double share = 0;
        if (std::sscanf(line.c_str(), "%d,%d,%d,%d,%d,%d,%d,%lf", &level, &index, &reached, &starts, &completions,
                        &fails, &skips, &share) != 8 ||
            index < 0 || share < 0 || share > 1) {
            error = file + ":" + std::to_string(lineNo) + ": cannot read the row";
            return false;
        }
        if (starts > 0) players.push_back({index, share});
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string table, out, funnel;
    int width = 1600, height = 800;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if ((arg == "--table" || arg == "--out" || arg == "--size" || arg == "--funnel") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--table") table = value;
            else if (arg == "--funnel") funnel = value;
            else if (arg == "--out") out = value;
            else if (std::sscanf(value.c_str(), "%dx%d", &width, &height) != 2 || width < 200 || height < 150 ||
                     width > 8192 || height > 8192) {
                std::fprintf(stderr, "crashroads-curve: --size needs WIDTHxHEIGHT from 200x150, not '%s'\n",
                             value.c_str());
                return 2;
            }
        } else {
            std::fprintf(stderr, "usage: crashroads-curve --table FILE --out FILE.png [--size WxH] [--funnel FUNNEL.csv]\n");
            return 2;
        }
    }
    if (table.empty() || out.empty()) {
        std::fprintf(stderr, "usage: crashroads-curve --table FILE --out FILE.png [--size WxH] [--funnel FUNNEL.csv]\n");
        return 2;
    }
    std::vector<CurvePoint> points;
    std::vector<std::string> models;
    std::string error;
    if (!ReadTable(table, points, models, error)) {
        std::fprintf(stderr, "crashroads-curve: %s\n", error.c_str());
        return 1;
    }
    std::vector<PlayerShare> players;
    if (!funnel.empty() && !ReadFunnel(funnel, players, error)) {
        std::fprintf(stderr, "crashroads-curve: %s\n", error.c_str());
        return 1;
    }
    CurvePlot plot(width, height);
    if (!plot.Draw(points, models, error, players) || !plot.Write(out)) {
        std::fprintf(stderr, "crashroads-curve: %s\n", error.empty() ? ("cannot write '" + out + "'").c_str() : error.c_str());
        return 1;
    }
    std::printf("crashroads-curve: %zu levels drawn to %s\n", points.size(), out.c_str());
    return 0;
}
