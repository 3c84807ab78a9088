// crashroads-funnel: the level funnel of the collector's events.
#include <cstdio>
#include <string>

#include "Funnel.h"
#include "platform/core/CommandLine.h"

namespace {

constexpr const char* kProgram = "crashroads-funnel";
constexpr const char* kAbout = "  Prints the level funnel of the collector's events.\n";

struct Options {
    platform::CommandLine::ToolAsks asks;
    std::string db, clickhouse, csv;
};

// The options write straight into the given Options, so it must outlive the parsing; main keeps it
// for the whole run.
platform::CommandLine Table(Options& o) {
    using platform::CommandLine;
    CommandLine line = CommandLine::ForTool(o.asks);
    line.Add("--db", {"FILE"}, "reads the events from the collector's SQLite file", CommandLine::Value(o.db));
    line.Add("--clickhouse", {"URL"}, "reads them from the ClickHouse at `http://HOST:PORT` in place of `--db`",
             CommandLine::Value(o.clickhouse));
    line.Add("--csv", {"FILE"}, "also writes the table as CSV; `-` writes only the CSV, to standard output",
             CommandLine::Value(o.csv));
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    // A value here is an exit code that ends the run at once; an empty result means carry on.
    if (const auto exit = Table(o).ParseForTool(argc, argv, kProgram, kAbout, o.asks)) return *exit;
    // Equal emptiness means that neither source or both were given, so past this point exactly one
    // is set and testing o.db alone picks the reader.
    if (o.db.empty() == o.clickhouse.empty()) {
        std::fprintf(stderr, "%s: one of --db and --clickhouse is needed\n", kProgram);
        return 2;
    }
    Funnel funnel;
    std::string error;
    if (!(o.db.empty() ? funnel.ReadClickHouse(o.clickhouse, error) : funnel.Read(o.db, error))) {
        std::fprintf(stderr, "%s: cannot read %s: %s\n", kProgram, (o.db.empty() ? o.clickhouse : o.db).c_str(),
                     error.c_str());
        return 1;
    }
    // Returns before the text table is printed, so standard output holds nothing but CSV and can
    // be piped.
    if (o.csv == "-") {
        std::fputs(funnel.Csv().c_str(), stdout);
        return 0;
    }
    std::fputs(funnel.Table().c_str(), stdout);
    if (!o.csv.empty()) {
        std::FILE* out = std::fopen(o.csv.c_str(), "w");
        const std::string text = funnel.Csv();
        // Writes are buffered, so a full disk may only show when fclose flushes; its result
        // therefore counts as part of the write.
        if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fclose(out) != 0) {
            std::fprintf(stderr, "%s: cannot write %s\n", kProgram, o.csv.c_str());
            return 1;
        }
    }
    return 0;
}
