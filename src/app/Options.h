#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

/// What the command line asked for.
struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    int frames = 600;
    std::uint64_t seed = 1;
    float frameTime = 1.0f / 60.0f;
    /// PNG file to render offscreen; empty: no screenshot.
    std::string screenshot;
    /// Seconds of game time run before the screenshot is taken.
    double time = 0;
    /// Size of the screenshot in pixels.
    int width = 540;
    int height = 960;
    /// Headless: the scene to run; "roads" is the built-in road scene, empty none.
    std::string scene;
    /// Headless: scripted taps, "T:X,Y" or "T:CARNAME" (seconds of game time).
    std::vector<std::string> taps;
    /// Headless: a file of taps, one per line.
    std::string tapsFile;
};

bool ParseOptions(int argc, char** argv, Options& options, std::string& error);
std::string UsageText();

}  // namespace app
