// crashroads-funnel: the level funnel of the collector's events.
//   crashroads-funnel --db FILE | --clickhouse http://HOST:PORT [--csv FILE]
// Prints the table; --csv also writes it as CSV ("-": to standard output instead).
#include <cstdio>
#include <string>

#include "Funnel.h"

int main(int argc, char** argv) {
    std::string db, clickhouse, csv;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--db") db = argv[i + 1];
        else if (arg == "--csv") csv = argv[i + 1];
        else if (arg == "--clickhouse") clickhouse = argv[i + 1];
        else db.clear(), i = argc;
    }
    if (db.empty() == clickhouse.empty() || argc % 2 == 0) {
        std::fprintf(stderr, "usage: crashroads-funnel --db FILE | --clickhouse http://HOST:PORT [--csv FILE|-]\n");
        return 2;
    }
    Funnel funnel;
    std::string error;
    if (!(db.empty() ? funnel.ReadClickHouse(clickhouse, error) : funnel.Read(db, error))) {
        std::fprintf(stderr, "crashroads-funnel: cannot read %s: %s\n", (db.empty() ? clickhouse : db).c_str(),
                     error.c_str());
        return 1;
    }
    if (csv == "-") {
        std::fputs(funnel.Csv().c_str(), stdout);
        return 0;
    }
    std::fputs(funnel.Table().c_str(), stdout);
    if (!csv.empty()) {
        std::FILE* out = std::fopen(csv.c_str(), "w");
        const std::string text = funnel.Csv();
        if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fclose(out) != 0) {
            std::fprintf(stderr, "crashroads-funnel: cannot write %s\n", csv.c_str());
            return 1;
        }
    }
    return 0;
}
