/*
 * Binds the hazard components to the names content uses for them, so that their members can be
 * filled from data. One function makes all the registrations on the registry it is given, chaining
 * the fields onto each component; state that a component works out for itself is left out.
 */
#include "game/hazards/HazardTypes.h"

#include "game/hazards/Pedestriant.h"
#include "game/hazards/TrafficLight.h"
#include "game/hazards/TrafficLightManager.h"
#include "game/hazards/Train.h"
#include "game/hazards/TrainSystem.h"
#include "game/road/CarSlot.h"
#include "game/road/Croswalk.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Node.h"
#include "platform/physics/Rigidbody.h"
#include "platform/animation/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// Each string is paired by hand with a member pointer. Renaming a C++ member leaves content valid
// as long as its string stays, while changing a string cuts off content that uses the old one.
void RegisterHazardTypes(platform::TypeRegistry& r) {
    // cam and the counters are found or set while the level runs.
    r.Component<TrafficLight>("TrafficLight")
        .Field("timeCooldown", &TrafficLight::timeCooldown)
        .Field("slot", &TrafficLight::slot)
        .Field("text", &TrafficLight::text)
        .Field("fillImage", &TrafficLight::fillImage)
        .Field("colorImage", &TrafficLight::colorImage)
        .Field("canvasTransform", &TrafficLight::canvasTransform)
        .Field("floorMeshRenderer", &TrafficLight::floorMeshRenderer)
        .Field("redMat", &TrafficLight::redMat)
        .Field("greenMat", &TrafficLight::greenMat)
        .Field("IsGreen", &TrafficLight::IsGreen)
        .Method("UpdateInEditMode", &TrafficLight::UpdateInEditMode);
    // Has no fields because its callback lists are static and belong to no instance.
    r.Component<TrafficLightManager>("TrafficLightManager");
    r.Component<TrainSystem>("TrainSystem")
        .Field("maxCooldown", &TrainSystem::maxCooldown)
        .Field("trainPassDuration", &TrainSystem::trainPassDuration)
        .Field("text", &TrainSystem::text)
        .Field("fillImage", &TrainSystem::fillImage)
        .Field("colorImage", &TrainSystem::colorImage)
        .Field("speed", &TrainSystem::speed)
        .Field("maxForward", &TrainSystem::maxForward)
        .Field("start", &TrainSystem::start)
        .Field("trains", &TrainSystem::trains)
        .Field("canvasTransform", &TrainSystem::canvasTransform);
    r.Component<Train>("Train");
    r.Component<Croswalk>("Croswalk").Field("cars", &Croswalk::cars).Field("lights", &Croswalk::lights);
    // Pedestriant checks each of these references before use, so one left empty skips its part: no
    // follower means no walk to loop, no animator means nothing to switch off at death. The push
    // strength and removal delay are constants in its code and cannot be set from content.
    r.Component<Pedestriant>("Pedestriant")
        .Field("splineFollower", &Pedestriant::splineFollower)
        .Field("animator", &Pedestriant::animator)
        .Field("ragdollRigidbodies", &Pedestriant::ragdollRigidbodies);
}
