#pragma once

#include <cstddef>
#include <fstream>
#include <string>

namespace dev {

/// Reads a text file line by line with a bound on each line's length, so a file of one
/// endless line costs no more memory than the bound. Refuses directories and other
/// files that are not regular files.
class LineReader {
public:
    /// Longer than any line the game writes (a replay line is under a hundred characters).
    static constexpr std::size_t kLongestLine = 4096;

    /// False with `error` set ("cannot read ...", "... is a directory") when `path` is
    /// not a readable regular file; `what` names the kind of file in the message.
    bool Open(const std::string& path, const std::string& what, std::string& error);
    /// The next line without its line break (and a '\r' before it). False at the end
    /// of the file, or when the line is longer than the bound (see tooLong()).
    bool Next(std::string& line);
    bool tooLong() const { return overlong; }
    /// The number of the line last read, from 1.
    int number() const { return lineNumber; }

private:
    std::ifstream file;
    bool overlong = false;
    int lineNumber = 0;
};

}  // namespace dev
