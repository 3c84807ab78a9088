#pragma once

#include "app/HeadlessMode.h"
#include "dev/CrashScene.h"

namespace app {

/// `--crash-level`: the built-in crash level; prints each spawn, tap, crash and exit, and
/// its summary. Plays its own two taps unless the command line gives some.
class CrashLevelMode : public HeadlessMode {
public:
    bool Build(HeadlessContext& run) override;
    void Observe(HeadlessContext& run, const FrameTap& tap) override;
    void Summary(HeadlessContext& run) override;
    /// Crashes and errors; the chain's lines stay quiet.
    bool Shows(const platform::LogEntry& entry) const override;
    std::string Stamp() const override;

private:
    dev::CrashScene level;
};

}  // namespace app
