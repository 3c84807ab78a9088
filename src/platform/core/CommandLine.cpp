/*
 * Turns a table of options into a parser, a help text and a Markdown table, so the three cannot
 * drift apart. Parse builds a CLI11 parser from the table, and as it meets an option it runs that
 * option's apply function, which checks the text and stores it in the caller's variable. Flag,
 * Value, Append and Decimal make such functions. ForTool and ParseForTool add the help and table
 * options and turn the outcome into an exit code.
 */
#include "platform/core/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <CLI/CLI.hpp>

#include "platform/core/Printable.h"

namespace platform {

namespace {

std::string FirstName(const std::string& flags) { return flags.substr(0, flags.find(',')); }

}  // namespace

bool CommandLine::Parse(int argc, const char* const* argv, std::string& error) const {
    CLI::App parser;
    // Called without a name, this removes the library's built-in help flag, so that help can be an
    // ordinary entry of the table.
    parser.set_help_flag();
    // Words no option takes are ours to refuse, in our words.
    parser.allow_extras();
    error.clear();
    // Keeps the first refusal and applies nothing after it. Values applied before it stay set, so
    // after a false result the caller's variables may be partly changed.
    auto take = [&error](const Option& option, const std::string& value) {
        std::string refusal;
        if (error.empty() && !option.apply(value, refusal)) error = refusal;
    };
    for (const Option& option : table) {
        CLI::Option* added = nullptr;
        if (option.values.empty())
            added = parser.add_flag_callback(option.flags, [&option, take] { take(option, std::string()); });
        else
            added = parser.add_option_function<std::vector<std::string>>(
                option.flags, [&option, take](const std::vector<std::string>& values) {
                    for (const std::string& value : values) take(option, value);
                });
        // Each use takes its value at once, so uses apply in the order given and a later
        // one wins; a value may start with a dash ("--frames -1" is refused as a number).
        added->trigger_on_parse()->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        // One value per use: in "--name a b" the b is not taken as a second value but left among
        // the remaining words.
        if (!option.values.empty()) added->expected(1)->allow_extra_args(false);
    }
    try {
        parser.parse(argc, argv);
    } catch (const CLI::ArgumentMismatch&) {
        // Only the last word can lack the value it needs.
        error = "option " + FirstName(argv[argc - 1]) + " needs a value";
        return false;
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return false;
    }
    if (!error.empty()) return false;
    // Looked at after refused values, so a bad value is reported ahead of an unknown word; of
    // several unknown words the first is named.
    const std::vector<std::string> rest = parser.remaining();
    if (rest.empty()) return true;
    error = "unknown option " + platform::Quoted(rest.front());
    return false;
}

// The returned line keeps references to the fields of asks, so asks must outlive it and stay where
// it is.
CommandLine CommandLine::ForTool(ToolAsks& asks) {
    CommandLine line;
    line.Add("--help,-h", {}, "shows this help", Flag(asks.help));
    line.Add("--options-table", {}, "prints this table of options (Markdown)", Flag(asks.table));
    return line;
}

// Returns the exit code to stop with, 2 for a bad command line and 0 after printing what was asked
// for, or nothing when the tool should go on. The asks must be the object given to ForTool, since
// Parse sets its fields through the table and they are read here afterwards. Help wins when both
// are asked for.
std::optional<int> CommandLine::ParseForTool(int argc, const char* const* argv, const std::string& program,
                                             const std::string& about, const ToolAsks& asks) const {
    std::string error;
    const bool parsed = Parse(argc, argv, error);
    // The option list follows about directly, so about has to end with its own line break.
    const std::string text = "usage: " + program + " [options]\n" + about + HelpText();
    if (!parsed) {
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), error.c_str(), text.c_str());
        return 2;
    }
    if (asks.help) {
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    if (!asks.table) return std::nullopt;
    std::fputs(MarkdownTable(program).c_str(), stdout);
    return 0;
}

CommandLine::Apply CommandLine::Flag(bool& flag) {
    // The assignment yields true, which is also the answer that the option was accepted.
    return [&flag](const std::string&, std::string&) { return flag = true; };
}

CommandLine::Apply CommandLine::Value(std::string& field) {
    return [&field](const std::string& value, std::string&) {
        field = value;
        return true;
    };
}

CommandLine::Apply CommandLine::Append(std::vector<std::string>& list) {
    return [&list](const std::string& value, std::string&) {
        list.push_back(value);
        return true;
    };
}

CommandLine::Apply CommandLine::Decimal(double& field, std::function<bool(double)> fits, std::string needs) {
    return [&field, fits = std::move(fits), needs = std::move(needs)](const std::string& value, std::string& error) {
        double n = 0;
        // A text that is no number never reaches fits, and a refused value leaves the field as it
        // was.
        if (!ReadDecimal(value, n) || !fits(n)) return Refuse(needs, value, error);
        field = n;
        return true;
    };
}

// The whole text must be a number: "12x" stops at the x and is refused, as are a leading blank or
// plus sign and a number too large for the type. Use out only on true, since "12x" has already
// stored 12 there.
bool CommandLine::ReadWhole(std::string_view text, long long& out) {
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && stop == end;
}

bool CommandLine::ReadDecimal(std::string_view text, double& out) {
    // Plain decimal notation only: strtod would also take blanks before, hex, "inf" and "nan".
    if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string_view::npos) return false;
    // strtod, as not every standard library we build with has from_chars for floats.
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // "1e" stops strtod before the e, and "1e999" overflows to infinity; both are refused with out
    // unchanged.
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// Always false, so that an apply function can set its message and refuse in one return statement.
bool CommandLine::Refuse(const std::string& needs, const std::string& value, std::string& error) {
    error = needs + ", not " + Quoted(value);
    return false;
}

// Repeats the name for each way of giving a value: "--size" with values "small" and "large" shows
// as "--size small, --size large".
std::string CommandLine::Shown(const Option& option, bool markdown) {
    const std::string name = FirstName(option.flags);
    if (option.values.empty()) return markdown ? "`" + name + "`" : name;
    std::string shown;
    for (const std::string& value : option.values) {
        if (!shown.empty()) shown += ", ";
        shown += markdown ? "`" + name + " " + value + "`" : name + " " + value;
    }
    return shown;
}

// Option texts are written as Markdown for the table; for the terminal this drops backticks and
// the backslash before a pipe, so "a\|b" becomes "a|b".
std::string CommandLine::Plain(std::string_view markdown) {
    std::string plain;
    for (std::size_t i = 0; i < markdown.size(); ++i) {
        if (markdown[i] == '`') continue;
        if (markdown[i] == '\\' && i + 1 < markdown.size() && markdown[i + 1] == '|') continue;
        plain += markdown[i];
    }
    return plain;
}

std::string CommandLine::HelpText(std::size_t width) const {
    constexpr std::size_t kColumn = 22;
    std::string out;
    for (const Option& option : table) {
        std::string line = "  " + Plain(Shown(option, false));
        std::string words = Plain(option.text);
        // Two blanks must fit between name and text: with the indent, a name of 18 characters
        // still shares the line, and one of 19 gets a line to itself.
        if (line.size() + 2 > kColumn) {
            out += line + "\n";
            line.clear();
        }
        line.resize(kColumn, ' ');
        std::size_t at = 0;
        while (at < words.size()) {
            // A width of 80 leaves 58 characters for the text; a width with no room beside the
            // names falls back to 20, so the loop always advances.
            std::size_t room = width > kColumn ? width - kColumn : 20;
            std::size_t end = std::min(words.size(), at + room);
            if (end < words.size()) {
                // Breaks at the last blank that fits, counting one right at the limit. A word
                // longer than the room has no such blank and is cut.
                const std::size_t space = words.rfind(' ', end);
                if (space != std::string::npos && space > at) end = space;
            }
            out += line + words.substr(at, end - at) + "\n";
            line.assign(kColumn, ' ');
            at = end;
            while (at < words.size() && words[at] == ' ') ++at;
        }
    }
    return out;
}

std::string CommandLine::MarkdownTable(const std::string& program) const {
    return "| `" + program + "` option | what it does |\n|---|---|\n" + MarkdownRows();
}

// The text goes in unchanged, so a pipe in it must already be escaped or it would start a new
// table cell.
std::string CommandLine::MarkdownRows() const {
    std::string rows;
    for (const Option& option : table) rows += "| " + Shown(option, true) + " | " + option.text + " |\n";
    return rows;
}

}  // namespace platform
