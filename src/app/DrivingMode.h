#pragma once

#include <cstdio>

#include "app/HeadlessMode.h"
#include "dev/DrivingReport.h"
#include "dev/RoadScene.h"

namespace app {

/// `--roads` (the built-in road scene) or `--scene FILE` (any scene or template file):
/// reports what every car does, frame by frame, with the game's own log lines ("Trigger")
/// beside their car, and a line per car at the end.
class DrivingMode : public HeadlessMode {
public:
    enum class Source { BuiltInRoads, SceneFile };
    explicit DrivingMode(Source theSource) : source(theSource) {}

    bool Build(HeadlessContext& run) override;
    /// A scene file that holds the game flow and its catalogue is played as the game.
    std::unique_ptr<HeadlessMode> Successor(HeadlessContext& run) override;
    void Observe(HeadlessContext& run, const FrameTap& tap) override;
    void Summary(HeadlessContext& run) override;
    std::string Stamp() const override;
    void Note(const std::string& line) override { report.Note(line); }
    const char* plainPrefix() const override { return "log: "; }

private:
    Source source;
    dev::RoadScene roads;
    dev::DrivingReport report{stdout};
};

}  // namespace app
