// --quality on the command line, and what a headless run makes of it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"
#include "support/GameProcess.h"

namespace {

using testing_support::GameProcess;

// Checks the quality option first by calling the parser on argument lists, then by running the
// game headless and searching its printed text. The parser cases tell an unset choice from a
// chosen one, and the runs show where that choice surfaces: a quality line that names its source
// and is printed under --verbose.
TEST(QualityOption, HighOrLowAndNothingElse) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        // Empty means no choice was given, unlike false, which is a chosen high. Rejected cases
        // never compare it.
        std::optional<bool> low;
    };
    const std::vector<Case> cases = {
        {{}, true, std::nullopt},           {{"--quality", "low"}, true, true}, {{"--quality", "high"}, true, false},
        {{"--quality", "medium"}, false, {}}, {{"--quality"}, false, {}}};
    for (const Case& c : cases) {
        std::vector<std::string> words = {"crashroads"};
        words.insert(words.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        // The pointers lead into the strings of words, so words must be complete before this loop.
        for (std::string& w : words) argv.push_back(w.data());
        app::Options options;
        std::string error;
        EXPECT_EQ(app::ParseOptions(static_cast<int>(argv.size()), argv.data(), options, error), c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(options.lowQuality, c.low);
        }
    }
}

std::string QualityLine(const std::string& text) {
    const std::size_t at = text.find("quality: ");
    return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
}

// The game's menu and level 1 for two seconds, headless.
const std::string kRun = "--headless --frames 120 --level 0 ";

TEST(QualityOption, AHeadlessRunSetsTheGamesMaterialsUpAndSaysSoWhenVerbose) {
    const auto low = GameProcess::Run(kRun + "--verbose --quality low");
    ASSERT_EQ(low.exitCode, 0) << low.text;
    const std::string line = QualityLine(low.text);
    ASSERT_EQ(line.rfind("quality: low, from --quality, ", 0), 0u) << low.text;
    // What follows the prefix must start with a number above zero; stoi stops at the first
    // character after the digits.
    EXPECT_GT(std::stoi(line.substr(std::string("quality: low, from --quality, ").size())), 0) << line;

    const auto plain = GameProcess::Run(kRun + "--quality low");
    EXPECT_EQ(QualityLine(plain.text), "") << "only under --verbose";
    EXPECT_EQ(QualityLine(GameProcess::Run(kRun + "--verbose").text), "quality: high, from the settings");
}

}  // namespace
