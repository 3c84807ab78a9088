#pragma once

#include "app/HeadlessMode.h"
#include "dev/GameRun.h"

namespace app {

/// The game's own scene played headless: prints each level's start, the taps and the
/// buttons they pressed, the crashes, the tutorials' course, undos and each level's end.
class GameMode : public HeadlessMode {
public:
    /// Whether `scene` holds the game flow and its level catalogue.
    static bool Holds(platform::Scene& scene);

    /// Takes over the scene as loaded; false (exit 2) when `--level` lies past the catalogue.
    bool Build(HeadlessContext& run) override;
    void Observe(HeadlessContext& run, const FrameTap& tap) override;
    /// Crashes, errors and the tutorials' course.
    bool Shows(const platform::LogEntry& entry) const override;
    std::string Stamp() const override;

private:
    dev::GameRun game;
};

}  // namespace app
