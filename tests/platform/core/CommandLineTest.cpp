// The option table: parsing in the order given, our own refusals, and the two texts
// (terminal and Markdown) made from the same descriptions.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/CommandLine.h"

namespace {

struct Parsed {
    std::vector<std::string> uses;  // "name=value" in the order applied
    bool ok = false;
    std::string error;
};

// Builds the table the tests share. Its handlers keep a reference to the caller's vector, so that
// vector has to outlive the returned table.
platform::CommandLine Table(std::vector<std::string>& uses) {
    platform::CommandLine line;
    // Makes the handler for one option. The name is copied in, because this parameter is gone by
    // the time the table parses; uses stays a reference, so that one list shows the order across
    // all options.
    auto record = [&uses](std::string name) {
        return [&uses, name](const std::string& value, std::string& error) {
            // The refusal returns before anything is recorded, so a refused value does not show up
            // among the uses.
            if (value == "bad") {
                error = name + " refuses 'bad'";
                return false;
            }
            uses.push_back(name + "=" + value);
            return true;
        };
    };
    // With no value name this is a plain flag: its handler gets an empty value, which is why -h is
    // recorded as "help=".
    line.Add("--help,-h", {}, "lists the options", record("help"));
    line.Add("--level", {"N"}, "the level", record("level"));
    line.Add("--tap", {"T:X,Y", "T:CAR"}, "a tap; repeatable", record("tap"));
    // The backslash keeps the bar from ending a Markdown table cell; the terminal text is expected
    // without it, as high|low.
    line.Add("--quality", {"high\\|low"}, "`high` or `low`", record("quality"));
    return line;
}

Parsed Parse(std::vector<std::string> words) {
    Parsed parsed;
    const platform::CommandLine line = Table(parsed.uses);
    // The first word stands for the program's name and is not taken as an option. The pointers are
    // borrowed from words, which must not change until Parse has returned.
    std::vector<const char*> argv{"game"};
    for (const std::string& word : words) argv.push_back(word.c_str());
    parsed.ok = line.Parse(static_cast<int>(argv.size()), argv.data(), parsed.error);
    return parsed;
}

TEST(CommandLine, AppliesEachUseInTheOrderGiven) {
    struct Case {
        std::vector<std::string> words;
        std::vector<std::string> uses;
    };
    for (const Case& c : {
             Case{{"--tap", "1:A", "--level", "3", "--tap", "2:B"}, {"tap=1:A", "level=3", "tap=2:B"}},
             // A later use wins over an earlier one, as each takes its value in turn.
             Case{{"--level", "1", "--level", "2"}, {"level=1", "level=2"}},
             // The next word is the value, whatever it looks like: the option judges it.
             Case{{"--level", "-1"}, {"level=-1"}},
             Case{{"--tap", "--help"}, {"tap=--help"}},
             Case{{"--level=4", "-h"}, {"level=4", "help="}},
         }) {
        const Parsed parsed = Parse(c.words);
        EXPECT_TRUE(parsed.ok) << parsed.error;
        EXPECT_EQ(parsed.uses, c.uses);
    }
}

TEST(CommandLine, RefusesInItsOwnWords) {
    struct Case {
        std::vector<std::string> words;
        std::string error;
    };
    for (const Case& c : {
             Case{{"--level"}, "option --level needs a value"},
             Case{{"--tap", "1:A", "--tap"}, "option --tap needs a value"},
             Case{{"--nope"}, "unknown option '--nope'"},
             Case{{"stray"}, "unknown option 'stray'"},
             Case{{"--level", "bad"}, "level refuses 'bad'"},
             // The first refusal in the order given is the one said.
             Case{{"--tap", "bad", "--level", "bad"}, "tap refuses 'bad'"},
         }) {
        const Parsed parsed = Parse(c.words);
        EXPECT_FALSE(parsed.ok);
        EXPECT_EQ(parsed.error, c.error);
    }
}

TEST(CommandLine, NumbersTakeTheWholeWordWithinTheirBounds) {
    struct Case {
        std::string word;
        bool whole;    // taken by Whole(-5, 100)
        bool decimal;  // taken by Decimal(above 0)
    };
    for (const Case& c : {
             Case{"12", true, true},
             Case{"-5", true, false},
             Case{"101", false, true},
             Case{"1.5", false, true},
             Case{"2e3", false, true},
             Case{"", false, false},
             Case{" 3", false, false},
             Case{"3 ", false, false},
             Case{"0x10", false, false},
             Case{"nan", false, false},
             Case{"inf", false, false},
             Case{"99999999999999999999", false, true},
         }) {
        // Seven lies within both ranges but is no case's value, so a field that was written can be
        // told from one left alone.
        int whole = 7;
        double decimal = 7;
        std::string error;
        EXPECT_EQ(platform::CommandLine::Whole(whole, -5, 100, "--n needs -5 to 100")(c.word, error), c.whole)
            << c.word;
        // The text is compared here because the Decimal call below is given the same error string.
        if (!c.whole) {
            EXPECT_EQ(whole, 7) << c.word << ": a refused value leaves the field as it was";
            EXPECT_EQ(error, "--n needs -5 to 100, not '" + c.word + "'");
        }
        // Decimal leaves the bounds to this predicate: -5 reads as a number but fails it, while
        // the long row of nines passes although no int could hold it.
        const auto positive = [](double d) { return d > 0; };
        EXPECT_EQ(platform::CommandLine::Decimal(decimal, positive, "--d needs above 0")(c.word, error), c.decimal)
            << c.word;
    }
}

TEST(CommandLine, HelpAndMarkdownComeFromTheSameDescriptions) {
    std::vector<std::string> uses;
    platform::CommandLine line = Table(uses);
    // An empty handler is enough, since this table is only described and not parsed.
    line.Add("--long", {"FILE"},
             "a description long enough to need a second line on a narrow terminal, with `code` in it", {});
    EXPECT_EQ(line.MarkdownRows(),
              "| `--help` | lists the options |\n"
              "| `--level N` | the level |\n"
              "| `--tap T:X,Y`, `--tap T:CAR` | a tap; repeatable |\n"
              "| `--quality high\\|low` | `high` or `low` |\n"
              "| `--long FILE` | a description long enough to need a second line on a narrow terminal, with "
              "`code` in it |\n");
    // Two spaces, the 18 characters of the quality option and two more spaces make the 22 where
    // descriptions start. The two tap forms take 24 characters, so their description drops to the
    // next line, indented by the same 22.
    const std::string help = line.HelpText(60);
    EXPECT_NE(help.find("  --quality high|low  high or low\n"), std::string::npos) << help;
    // A name too long for its column stands on a line of its own.
    EXPECT_NE(help.find("  --tap T:X,Y, --tap T:CAR\n                      a tap; repeatable\n"), std::string::npos)
        << help;
    // Joins the wrapped lines with single spaces, so the phrase is found wherever the break fell.
    // Each line needs something other than spaces, or substr would throw on npos.
    std::istringstream lines(help);
    std::string text;
    for (std::string l; std::getline(lines, l);) {
        EXPECT_LE(l.size(), 60u) << l;
        text += l.substr(l.find_first_not_of(' ')) + " ";
    }
    EXPECT_NE(text.find("to need a second line on a narrow terminal, with code in it"), std::string::npos) << help;
    EXPECT_EQ(help.find('`'), std::string::npos) << help;
}

}  // namespace
