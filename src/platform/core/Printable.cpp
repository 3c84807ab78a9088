/*
 * Copies at most `longest` input bytes between quotes, escaping them one by one, and adds the full
 * size if it cut any.
 */
#include "platform/core/Printable.h"

#include <cstdio>

namespace platform {

std::string Quoted(std::string_view text, std::size_t longest) {
    std::string out = "'";
    const std::size_t shown = text.size() > longest ? longest : text.size();
    for (std::size_t i = 0; i < shown; ++i) {
        // Unsigned, so that byte 0xe9 gives \xe9: a negative char would widen to ffffffe9 and be
        // cut to \xff.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\'' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        }
    }
    out += '\'';
    if (shown < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

}  // namespace platform
