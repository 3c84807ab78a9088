#include "app/SceneSetup.h"

namespace app {

void SceneSetup::Build(platform::Scene& scene, const Options& options) {
    (void)options;  // the level option will be read here
    preview.Build(scene);
}

}  // namespace app
