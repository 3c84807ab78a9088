// The README's table of options is the one the executable prints from its option table.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "support/GameProcess.h"

namespace {

// A README that cannot be opened reads as empty text and so gives the same empty result as one
// without the table's header.
std::string ReadmeTable() {
    std::ifstream file(std::string(CRASHROADS_SOURCE_DIR) + "/README.md");
    std::stringstream text;
    text << file.rdbuf();
    const std::string readme = text.str();
    const std::size_t start = readme.find("| option | what it does |\n");
    if (start == std::string::npos) return "";
    // The + 1 keeps the newline that ends the last row and leaves out the blank line. With the
    // table at 100 and the blank line found at 250, 151 characters are taken.
    return readme.substr(start, readme.find("\n\n", start) + 1 - start);
}

TEST(ReadmeOptions, TableIsTheOneTheProgramPrints) {
    const auto run = testing_support::GameProcess::Run("--options-table");
    ASSERT_EQ(run.exitCode, 0) << run.text;
    EXPECT_EQ(ReadmeTable(), run.text) << "paste the output of `build/crashroads --options-table` into README.md";
}

}  // namespace
