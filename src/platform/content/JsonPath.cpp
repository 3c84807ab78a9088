/*
 * Builds the pointer text by collecting links from the innermost path up to the root, which adds
 * nothing itself, and writing them in reverse. The key a/b becomes /a~1b; the root alone gives an
 * empty string.
 */
#include "platform/content/JsonPath.h"

#include <vector>

namespace platform {

std::string JsonPath::ToPointer() const {
    std::vector<const JsonPath*> links;
    for (const JsonPath* p = this; p && p->up; p = p->up) links.push_back(p);
    std::string out;
    for (auto it = links.rbegin(); it != links.rend(); ++it) {
        out += '/';
        if ((*it)->isIndex) {
            out += std::to_string((*it)->index);
            continue;
        }
        for (char c : (*it)->key) {
            if (c == '~') {
                out += "~0";
            } else if (c == '/') {
                out += "~1";
            } else {
                out += c;
            }
        }
    }
    return out;
}

}  // namespace platform
