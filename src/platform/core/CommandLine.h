#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

/// A program's options, each described once: its flag, the values it takes, what it
/// does (Markdown: `code` in backticks) and how it takes its value. The one table parses
/// the command line (through CLI11), writes `--help` and the README's table of options.
/// Desktop programs only: the browser game has no command line.
class CommandLine {
public:
    struct Option {
        /// "--frames"; further names after commas ("--help,-h") parse but are not shown.
        std::string flags;
        /// The value as shown ("N"; "T:X,Y" and "T:CAR" for one option with two forms);
        /// none for a flag that takes no value.
        std::vector<std::string> values;
        /// What the option does, as one Markdown line.
        std::string text;
        /// Takes the option's value (empty for a flag); false with `error` set when it
        /// does not fit. Called once per use, in the order given on the command line.
        std::function<bool(const std::string& value, std::string& error)> apply;
    };

    void Add(Option option) { table.push_back(std::move(option)); }
    void Add(std::string flags, std::vector<std::string> values, std::string text,
             std::function<bool(const std::string& value, std::string& error)> apply) {
        Add(Option{std::move(flags), std::move(values), std::move(text), std::move(apply)});
    }
    const std::vector<Option>& options() const { return table; }

    /// False with `error` set at the first option that is unknown, lacks its value or
    /// refuses it ("unknown option 'x'", "option --frames needs a value", or the
    /// option's own message). Every argument is an option: a bare word is unknown.
    bool Parse(int argc, const char* const* argv, std::string& error) const;
    /// The options as the terminal shows them: one line a name with its value, then
    /// the text without Markdown, wrapped at `width` columns under a column of its own.
    std::string HelpText(std::size_t width = 100) const;
    /// The rows of the Markdown table "| option | what it does |", one line each.
    std::string MarkdownRows() const;

    /// A tool's whole command line: nothing when it may go on; else the exit code, once
    /// the help (asked for with `help`: to standard output, exit 0) or the refusal with
    /// the help (to standard error, exit 2) is printed. `about` goes before the options.
    std::optional<int> ParseForTool(int argc, const char* const* argv, const std::string& program,
                                    const std::string& about, const bool& help) const;

    /// Applies: sets `flag`.
    static std::function<bool(const std::string&, std::string&)> Flag(bool& flag);
    /// Applies: takes the value as it is.
    static std::function<bool(const std::string&, std::string&)> Value(std::string& field);

    /// "`--tap T:X,Y`, `--tap T:CAR`" for Markdown, "--tap T:X,Y" on the terminal.
    static std::string Shown(const Option& option, bool markdown);
    /// Markdown as plain text: no backticks, "\|" as "|".
    static std::string Plain(std::string_view markdown);

private:
    std::vector<Option> table;
};

}  // namespace platform
