#pragma once

#include <string>
#include <string_view>

namespace platform {

/// Text from outside (an option, a line of a file) as an error message may show it:
/// in single quotes, bytes that are not printable ASCII written as \xNN, quotes and
/// backslashes escaped, and cut short after `longest` bytes with "..." so that a
/// stray binary file or a huge argument stays one readable line on the terminal.
std::string Quoted(std::string_view text, std::size_t longest = 60);

}  // namespace platform
