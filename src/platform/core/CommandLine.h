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

    /// A program's README table: the heading "| `program` option | what it does |", then the rows.
    std::string MarkdownTable(const std::string& program) const;

    /// What a tool may be asked for in place of its work.
    struct ToolAsks {
        bool help = false;
        /// The README's table of its options (`MarkdownTable`).
        bool table = false;
    };
    /// A tool's table, begun with `--help,-h` and `--options-table`, which set `asks`.
    static CommandLine ForTool(ToolAsks& asks);
    /// A tool's whole command line: nothing when it may go on; else the exit code, once
    /// what `asks` holds (the help, or the README's table: to standard output, exit 0) or
    /// the refusal with the help (to standard error, exit 2) is printed. `about` goes
    /// before the options in the help.
    std::optional<int> ParseForTool(int argc, const char* const* argv, const std::string& program,
                                    const std::string& about, const ToolAsks& asks) const;

    using Apply = std::function<bool(const std::string&, std::string&)>;
    /// Applies: sets `flag`.
    static Apply Flag(bool& flag);
    /// Applies: takes the value as it is.
    static Apply Value(std::string& field);
    /// Applies: appends each use's value, for an option that may be given again.
    static Apply Append(std::vector<std::string>& list);
    /// Applies: a whole number from `least` to `most`; "<needs>, not '<value>'" otherwise.
    template <class T>
    static Apply Whole(T& field, long long least, long long most, std::string needs) {
        return [&field, least, most, needs](const std::string& value, std::string& error) {
            long long n = 0;
            if (!ReadWhole(value, n) || n < least || n > most) return Refuse(needs, value, error);
            field = static_cast<T>(n);
            return true;
        };
    }
    /// Applies: a finite decimal number that `fits`; "<needs>, not '<value>'" otherwise.
    static Apply Decimal(double& field, std::function<bool(double)> fits, std::string needs);

    /// The whole text as a number in base 10, nothing before or after it.
    static bool ReadWhole(std::string_view text, long long& out);
    /// The whole text as a finite decimal number ("1.5", "2e3").
    static bool ReadDecimal(std::string_view text, double& out);

    /// "`--tap T:X,Y`, `--tap T:CAR`" for Markdown, "--tap T:X,Y" on the terminal.
    static std::string Shown(const Option& option, bool markdown);
    /// Markdown as plain text: no backticks, "\|" as "|".
    static std::string Plain(std::string_view markdown);

private:
    static bool Refuse(const std::string& needs, const std::string& value, std::string& error);

    std::vector<Option> table;
};

}  // namespace platform
