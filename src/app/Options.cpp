#include "app/Options.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace app {

namespace {

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string UsageText() {
    return "usage: crashroads [options]\n"
           "  --help              show this help and exit\n"
           "  --version           print the version and exit\n"
           "  --headless          run the game without a window\n"
           "  --frames N          headless: number of frames to run (default 600)\n"
           "  --seed S            headless: seed of the random source (default 1)\n"
           "  --fps F             headless: frames per second of the fixed frame time (default 60)\n";
}

bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = "option " + std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            if (!value(v)) return false;
            if (!ParseNumber(v, options.frames) || options.frames < 0) {
                error = "--frames needs a whole number of frames, not '" + std::string(v) + "'";
                return false;
            }
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            if (!ParseNumber(v, options.seed)) {
                error = "--seed needs a whole number, not '" + std::string(v) + "'";
                return false;
            }
        } else if (arg == "--fps") {
            if (!value(v)) return false;
            int fps = 0;
            if (!ParseNumber(v, fps) || fps <= 0 || fps > 1000) {
                error = "--fps needs a frame rate from 1 to 1000, not '" + std::string(v) + "'";
                return false;
            }
            options.frameTime = 1.0f / static_cast<float>(fps);
        } else {
            error = "unknown option '" + std::string(arg) + "'";
            return false;
        }
    }
    return true;
}

}  // namespace app
