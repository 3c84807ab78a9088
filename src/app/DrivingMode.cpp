/*
 * Puts either the built-in roads or a scene file into the scene and reports its cars through one
 * DrivingReport, which also receives log lines and taps as notes. Observe adds the tap before it
 * takes the frame.
 */
#include "app/DrivingMode.h"

#include "app/GameMode.h"
#include "dev/CarSummary.h"
#include "game/vehicles/TrafficController.h"
#include "platform/content/AssetDatabase.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace app {

bool DrivingMode::Build(HeadlessContext& run) {
    if (source == Source::BuiltInRoads) {
        roads.Build(run.scene);
        return true;
    }
    // The loader has logged what is wrong with the file.
    if (!run.assets.Instantiate(run.options.scene, run.scene)) return false;
    // A road network file holds no game flow: add what scripted taps need.
    if (!run.scene.FindFirstObjectOfType<TrafficController>()) dev::RoadScene::AddPlayObjects(run.scene);
    return true;
}

std::unique_ptr<HeadlessMode> DrivingMode::Successor(HeadlessContext& run) {
    // Needs the loaded scene, so it is asked after Build; GameMode then attaches to that same
    // scene and nothing is loaded twice.
    if (source != Source::SceneFile || !GameMode::Holds(run.scene)) return nullptr;
    return std::make_unique<GameMode>();
}

void DrivingMode::Observe(HeadlessContext& run, const FrameTap& tap) {
    if (tap.tapped) report.Note("tap " + tap.tap);
    report.Frame(run.scene);
}

void DrivingMode::Summary(HeadlessContext& run) {
    for (const std::string& line : dev::CarSummary(run.scene)) std::printf("%s\n", line.c_str());
}

std::string DrivingMode::Stamp() const {
    char stamp[48];
    // Fixed widths keep the columns aligned: frame 7 at half a second gives "frame    7 t= 0.500
    // ".
    std::snprintf(stamp, sizeof stamp, "frame %4d t=%6.3f  ", platform::Time::frameCount(),
                  platform::Time::timeAsDouble());
    return stamp;
}

}  // namespace app
