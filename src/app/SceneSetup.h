#pragma once

#include "app/Options.h"
#include "app/PreviewScene.h"

namespace platform {
class Scene;
}

namespace app {

/// Fills the scene that the window and the screenshot tool show. Until the game's
/// levels exist that is the preview scene; this is where `--level N` will choose
/// the level to create.
class SceneSetup {
public:
    void Build(platform::Scene& scene, const Options& options);

private:
    PreviewScene preview;
};

}  // namespace app
