#include "platform/engine/PlatformTypes.h"

#include "platform/animation/AnimationTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/content/Template.h"
#include "platform/content/TypeRegistry.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/spline/SplineTypes.h"
#include "platform/tween/TweenTypes.h"
#include "platform/ui/UiTypes.h"

namespace platform {

void RegisterPlatformTypes(TypeRegistry& registry) {
    registry.Name<Node>("Node");
    registry.Name<Template>("Template");
    registry.Name<Component>("Component");
    registry.Name<Asset>("Asset");
    // One call per area: an explicit call keeps the linker from dropping the
    // area's declarations from the static library. Render comes before ui, whose
    // Sprite builds on Texture.
    RegisterTweenTypes(registry);
    RegisterRenderTypes(registry);
    RegisterAnimationTypes(registry);
    RegisterSplineTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterUiTypes(registry);
    RegisterAudioTypes(registry);
}

}  // namespace platform
