#pragma once

#include <memory>
#include <string>

#include "app/Options.h"

namespace platform {
class AssetDatabase;
class Engine;
class Scene;
struct LogEntry;
}  // namespace platform

namespace dev {
class TapScript;
}

namespace app {

/// What a mode of the headless run works with; all of it outlives the mode.
struct HeadlessContext {
    const Options& options;
    platform::Scene& scene;
    platform::Engine& engine;
    platform::AssetDatabase& assets;
    dev::TapScript& taps;
};

/// What happened at the pointer in the frame just run.
struct FrameTap {
    bool tapped = false;
    /// The tap as the script describes it ("1.00 on Lead (270,480)").
    std::string tap;
    /// ", clicks NAME" when it pressed a button, else empty.
    std::string clicked;
};

/// One way the headless run plays: what it puts in the scene, what it prints after each
/// frame and at the end, and which log lines reach the terminal and how they look.
class HeadlessMode {
public:
    virtual ~HeadlessMode() = default;

    /// Fills or takes over the scene; false ends the run with exitCode() (the reason said).
    virtual bool Build(HeadlessContext& run) = 0;
    /// The mode that plays a scene once built, when it is not this one (a scene file that
    /// holds the game is played as the game); null to keep this one.
    virtual std::unique_ptr<HeadlessMode> Successor(HeadlessContext&) { return nullptr; }
    virtual void Observe(HeadlessContext& run, const FrameTap& tap) = 0;
    /// After the run's common summary line.
    virtual void Summary(HeadlessContext&) {}

    /// Whether a log line reaches the terminal at all; errors and warnings always do.
    virtual bool Shows(const platform::LogEntry&) const { return true; }
    /// What stands before a line on the terminal (the time, the frame).
    virtual std::string Stamp() const = 0;
    /// A shown line that is no error or warning; by default printed with its stamp.
    virtual void Note(const std::string& line);
    /// What stands before such a line ("log: "); errors and warnings say what they are.
    virtual const char* plainPrefix() const { return ""; }

    int exitCode() const { return code; }

    /// Writes a log line as this mode shows it: errors and warnings to standard error
    /// (where a script running the game looks for them), the rest through Note.
    void Write(const platform::LogEntry& entry);
    /// "error: ", "warning: " or `plain` before the message, the node of the component it
    /// came from after it.
    static std::string LogLine(const platform::LogEntry& entry, const char* plain);
    static bool Serious(const platform::LogEntry& entry);

protected:
    int code = 1;
};

}  // namespace app
