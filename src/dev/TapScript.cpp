/*
 * Reads scripted taps from text and plays them into the game at their times. AddAll gathers the
 * taps of the command line and of a file, using Parse for the form and OnScreen for the place, and
 * keeps them only if all are good. Poll then gives out at most one due tap a call, in order of
 * time. A tap on a named car gets its point only when it falls due, from where the car is at that
 * moment.
 */
#include "dev/TapScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "dev/LineReader.h"
#include "platform/core/Printable.h"

#include "game/vehicles/CarWithAI.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace dev {

namespace {

// True only if the whole text is a number. "nan" and "inf" pass here, so the callers check the
// range themselves.
bool ParseDouble(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size();
}

// The carriage return counts as blank, so lines with Windows ends read the same.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

// Splits at the first colon: "1.5:270,480" is a point at 1.5 seconds and "1.5:Waiter" a car, whose
// name may itself hold a colon. `tap` is touched only once the time is good.
bool TapScript::Parse(const std::string& text, Tap& tap, std::string& error) {
    const std::string form = "a tap is T:X,Y or T:CARNAME with T in seconds, not " + platform::Quoted(text);
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) {
        error = form;
        return false;
    }
    const std::string timeText = text.substr(0, colon);
    double time = 0;
    if (!ParseDouble(timeText, time)) {
        error = form;
        return false;
    }
    // NaN fails both comparisons; infinity and 1e300 would never come due.
    if (!(time >= 0 && time <= kLongestLevel)) {
        char limit[32];
        std::snprintf(limit, sizeof limit, "%g", kLongestLevel);
        error = "tap time " + platform::Quoted(timeText) + " is not a time from 0 to " + limit + " seconds";
        return false;
    }
    // Clears what the caller's tap held before, as an empty car name is what marks a tap as a
    // point.
    tap = Tap{};
    tap.time = time;
    const std::string target = text.substr(colon + 1);
    const std::size_t comma = target.find(',');
    double x = 0, y = 0;
    if (comma != std::string::npos && ParseDouble(target.substr(0, comma), x) &&
        ParseDouble(target.substr(comma + 1), y)) {
        // Beyond float range a finite double turns into infinity.
        if (!std::isfinite(static_cast<float>(x)) || !std::isfinite(static_cast<float>(y))) {
            error = "tap point " + platform::Quoted(target) + " is not a screen point in pixels";
            return false;
        }
        tap.point = {static_cast<float>(x), static_cast<float>(y)};
        return true;
    }
    // Reached when the target is not two numbers. One with a comma is refused and not taken for a
    // name, so "3:12,abc" is an error and a car's name can't contain a comma.
    if (target.empty() || comma != std::string::npos) {
        error = form;
        return false;
    }
    tap.car = target;
    return true;
}

bool TapScript::OnScreen(const Tap& tap, int width, int height) {
    // A car's place is not known until its tap is due, so there is nothing to check yet.
    if (!tap.car.empty()) return true;
    // The edges belong to the screen: on a 540x960 screen the point (540, 960) passes.
    return tap.point.x >= 0 && tap.point.y >= 0 && tap.point.x <= static_cast<float>(width) &&
           tap.point.y <= static_cast<float>(height);
}

std::string TapScript::OffScreenError(const Tap& tap, int width, int height) {
    char text[160];
    std::snprintf(text, sizeof text, "tap point (%g, %g) is off the %dx%d screen", static_cast<double>(tap.point.x),
                  static_cast<double>(tap.point.y), width, height);
    return text;
}

// Adds to `taps` as it reads, so after a failure the taps of the earlier lines are still in the
// list. AddAll passes a list of its own for that reason to matter to nobody else.
bool TapScript::ParseFile(const std::string& path, int width, int height, std::vector<Tap>& taps,
                          std::string& error) {
    LineReader reader;
    if (!reader.Open(path, "tap file", error)) return false;
    std::string line;
    while (reader.Next(line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        Tap tap;
        bool good = Parse(line, tap, error);
        if (good && !OnScreen(tap, width, height)) {
            error = OffScreenError(tap, width, height);
            good = false;
        }
        if (!good) {
            error = path + ":" + std::to_string(reader.number()) + ": " + error;
            return false;
        }
        taps.push_back(tap);
    }
    if (reader.tooLong()) {
        error = path + ":" + std::to_string(reader.number()) + ": line longer than " +
                std::to_string(LineReader::kLongestLine) + " characters";
        return false;
    }
    return true;
}

bool TapScript::AddAll(const std::vector<std::string>& texts, const std::string& file, int width, int height,
                       std::string& error) {
    // Collected apart from the member, so one bad tap leaves the script as it was.
    std::vector<Tap> read;
    for (const std::string& text : texts) {
        Tap tap;
        bool good = Parse(text, tap, error);
        if (good && !OnScreen(tap, width, height)) {
            error = OffScreenError(tap, width, height);
            good = false;
        }
        if (!good) {
            error = "--tap " + text + ": " + error;
            return false;
        }
        read.push_back(tap);
    }
    if (!file.empty() && !ParseFile(file, width, height, read, error)) return false;
    // Taps must be in before the first Poll, which sorts the list once and from then on walks it
    // by index.
    taps.insert(taps.end(), read.begin(), read.end());
    return true;
}

void TapScript::Poll(platform::InputEvents& events) {
    // Sorted once, not at every frame before the first tap (the sort takes a buffer).
    if (next == 0 && !sorted) {
        // Stable, so taps of equal time keep the order they were added in: those of the command
        // line before those of the file.
        std::stable_sort(taps.begin(), taps.end(), [](const Tap& a, const Tap& b) { return a.time < b.time; });
        sorted = true;
    }
    // One tap per frame: a press and its release within the frame.
    if (next >= taps.size() || platform::Time::unscaledTimeAsDouble() < taps[next].time + timeOffset) return;
    // The tap is spent here, even if its car turns out to be missing. If two taps are due at 2.0
    // seconds, the second goes out at the next poll.
    const Tap& tap = taps[next++];
    glm::vec2 point = tap.point;
    lastTapDescription = "";
    if (!tap.car.empty()) {
        const platform::Scene* scene = platform::Scene::Active();
        const platform::Camera* camera = platform::Camera::main();
        const CarWithAI* found = nullptr;
        // The search does not stop at a match, so of several cars with the same name the last one
        // listed is tapped.
        if (scene)
            for (const CarWithAI* car : scene->FindObjectsOfType<CarWithAI>())
                if (car->node().name == tap.car) found = car;
        if (!found || !camera) {
            lastTapDescription = "no car " + tap.car + " to tap";
            std::fprintf(stderr, "crashroads: tap at %.2f s: no car named %s in the scene\n", tap.time,
                         platform::Quoted(tap.car).c_str());
            // The miss is counted and the tap is not tried again; no input goes out for it.
            ++missedCars;
            return;
        }
        // Aims 0.75 above the car's origin, the height StdinPlay also uses. The result is a point
        // of the game's screen and still has to be turned into a window point, while a point from
        // the script is passed on unchanged.
        const glm::vec3 screen = camera->WorldToScreenPoint(found->node().TransformPoint({0, 0.75f, 0}));
        // Sources speak in window pixels: the game may sit in a box of the window.
        point = platform::Input::WindowPointOf({screen.x, screen.y});
        lastTapDescription = "on " + tap.car + " ";
    }
    char at[64];
    // Completes the description, for example "on Waiter at (270, 480)", or only the "at" part for
    // a tap on a point.
    std::snprintf(at, sizeof at, "at (%.0f, %.0f)", point.x, point.y);
    lastTapDescription += at;
    events.pointerPresses = 1;
    events.pointerReleases = 1;
    events.hasPosition = true;
    events.pointerPosition = point;
}

}  // namespace dev
