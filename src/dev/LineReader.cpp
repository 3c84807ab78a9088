/*
 * Hands out a regular file one line at a time, refusing other kinds when opened and stopping for
 * good at a line over the bound.
 */
#include "dev/LineReader.h"
#include "platform/core/Printable.h"

#include <filesystem>
#include <system_error>

namespace dev {

bool LineReader::Open(const std::string& path, const std::string& what, std::string& error) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!ec && std::filesystem::is_directory(status)) {
        error = "the " + what + " " + platform::Quoted(path, 300) + " is a directory, not a file";
        return false;
    }
    // A path that does not exist passes this test and fails at the open below.
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        error = "the " + what + " " + platform::Quoted(path, 300) + " is not a regular file";
        return false;
    }
    file.open(path, std::ios::binary);
    if (!file) {
        error = "cannot read the " + what + " " + platform::Quoted(path, 300);
        return false;
    }
    return true;
}

bool LineReader::Next(std::string& line) {
    line.clear();
    if (overlong || !file) return false;
    ++lineNumber;
    // Tells an empty line, which returns true, from the end of the file, which returns false.
    bool any = false;
    for (int c; (c = file.get()) != std::char_traits<char>::eof();) {
        any = true;
        if (c == '\n') break;
        // A line of exactly 4096 characters passes; one more character before the '\n' stops the
        // reader.
        if (line.size() == kLongestLine) {
            overlong = true;
            return false;
        }
        line.push_back(static_cast<char>(c));
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

}  // namespace dev
