/*
 * Ties the names used in content to the C++ types and members of the vehicle area, through one
 * function that fills the registry it is given. Enums are declared by value name, components by
 * type name followed by their fields. State that the components build up while running is left
 * out, so a member missing from these lists is not filled through them.
 */
#include "game/vehicles/VehicleTypes.h"

#include "game/road/CarSlot.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/CarBodyMesh.h"
#include "game/vehicles/CarMoveLocker.h"
#include "game/vehicles/CarSkin.h"
#include "game/vehicles/CarSpawner.h"
#include "game/vehicles/CarWithAI.h"
#include "game/vehicles/CommandManager.h"
#include "game/vehicles/MapExit.h"
#include "game/vehicles/OffScreenIndicator.h"
#include "game/vehicles/TrafficController.h"
#include "platform/content/TypeRegistry.h"
#include "platform/ui/Image.h"

// Each entry pairs a string with a member pointer. The compiler checks the pointer but not the
// string, so renaming a member in C++ leaves content readable as long as its string stays the
// same, while changing a string cuts off content written with the old one.
void RegisterVehicleTypes(platform::TypeRegistry& r) {
    using Style = CarBodyGeometry::Style;
    using Part = CarBodyMesh::Part;
    // Styles are matched by these names rather than by number, so the enumerators can be reordered
    // without touching content. A new style needs its own line here before content can name it.
    r.Enum<Style>("CarBodyStyle", {{"HATCHBACK", Style::HATCHBACK},
                                   {"SEDAN", Style::SEDAN},
                                   {"PICKUP", Style::PICKUP},
                                   {"VAN", Style::VAN},
                                   {"SPORTS", Style::SPORTS},
                                   {"TRUCK", Style::TRUCK}});
    // The same rule holds for parts: the text is what content spells, and the enumerator is what
    // the code receives.
    r.Enum<Part>("CarBodyPart", {{"BODY", Part::BODY},
                                 {"DOOR", Part::DOOR},
                                 {"WHEEL", Part::WHEEL},
                                 {"SHADOW", Part::SHADOW},
                                 {"ARROW", Part::ARROW}});
    // One component type serves the different parts of a car body; the values set here tell one
    // instance from another.
    r.Component<CarBodyMesh>("CarBodyMesh")
        .Field("style", &CarBodyMesh::style)
        .Field("part", &CarBodyMesh::part)
        .Field("index", &CarBodyMesh::index)
        .Field("paint", &CarBodyMesh::paint)
        .Field("looks", &CarBodyMesh::looks);
    // These fields connect a skin to the pieces of its car, so they are set per car model in
    // content and not looked up by this function.
    r.Component<CarSkin>("CarSkin")
        .Field("meshRotateParent", &CarSkin::meshRotateParent)
        .Field("skinnedMeshRenderer", &CarSkin::skinnedMeshRenderer)
        .Field("SelectorParent", &CarSkin::SelectorParent)
        .Field("shadowPlane", &CarSkin::shadowPlane)
        .Field("Outline", &CarSkin::Outline)
        .Field("doors", &CarSkin::doors)
        .Field("wheels", &CarSkin::wheels)
        .Field("directions", &CarSkin::directions)
        .Field("rayTransforms", &CarSkin::rayTransforms)
        .Field("trails", &CarSkin::trails)
        .Field("frontRight", &CarSkin::frontRight);
    // Editor fields and what the level generator stores with a placed car; the
    // driving state (slots, roads, flags, speeds reached) is made while the level runs.
    r.Component<CarWithAI>("CarWithAI")
        .Field("logOperations", &CarWithAI::logOperations)
        .Field("IntersectionNo", &CarWithAI::IntersectionNo)
        .Field("GroupNo", &CarWithAI::GroupNo)
        .Field("direcitons", &CarWithAI::direcitons)
        .Field("defaultRoad", &CarWithAI::defaultRoad)
        .Field("rotateParent", &CarWithAI::rotateParent)
        .Field("currentCarSkin", &CarWithAI::currentCarSkin)
        .Field("wheelSpeedMultiplier", &CarWithAI::wheelSpeedMultiplier)
        .Field("splineFollower", &CarWithAI::splineFollower)
        .Field("brakeSounds", &CarWithAI::brakeSounds)
        .Field("accelerationSounds", &CarWithAI::accelerationSounds)
        .Field("audioSource", &CarWithAI::audioSource)
        .Field("effectSource", &CarWithAI::effectSource)
        .Field("hornSound", &CarWithAI::hornSound)
        .Field("screechSound", &CarWithAI::screechSound)
        .Field("crashSounds", &CarWithAI::crashSounds)
        .Field("crashSoundSpeeds", &CarWithAI::crashSoundSpeeds)
        .Field("vehicleMask", &CarWithAI::vehicleMask)
        .Field("onTap", &CarWithAI::onTap)
        .Field("onMove", &CarWithAI::onMove)
        .Field("onStop", &CarWithAI::onStop)
        .Field("IsGenerated", &CarWithAI::IsGenerated)
        .Field("maxSpeed", &CarWithAI::maxSpeed)
        .Field("minBreakedSpeed", &CarWithAI::minBreakedSpeed)
        .Field("acceleration", &CarWithAI::acceleration)
        .Field("breakingForce", &CarWithAI::breakingForce)
        .Field("breakDistance", &CarWithAI::breakDistance)
        .Field("stopDistance", &CarWithAI::stopDistance)
        .Field("tapStopBreakMultiplier", &CarWithAI::tapStopBreakMultiplier);
    // This list stands apart from the one for CarWithAI, although many names occur in both, such
    // as vehicleMask, breakDistance and crashSounds. A field added to one is not added to the
    // other, and the speed settings differ: speed and minSpeed here, maxSpeed and minBreakedSpeed
    // there.
    r.Component<Car>("Car")
        .Field("followTarget", &Car::followTarget)
        .Field("IntersectionNo", &Car::IntersectionNo)
        .Field("GroupNo", &Car::GroupNo)
        .Field("isApplyCustomArt", &Car::isApplyCustomArt)
        .Field("direcitons", &Car::direcitons)
        .Field("speed", &Car::speed)
        .Field("minSpeed", &Car::minSpeed)
        .Field("acceleration", &Car::acceleration)
        .Field("breakingForce", &Car::breakingForce)
        .Field("breakDistance", &Car::breakDistance)
        .Field("wheelSpeedMultiplier", &Car::wheelSpeedMultiplier)
        .Field("defaultRoad", &Car::defaultRoad)
        .Field("splineFollower", &Car::splineFollower)
        .Field("onTap", &Car::onTap)
        .Field("currentCarSkin", &Car::currentCarSkin)
        .Field("vehicleMask", &Car::vehicleMask)
        .Field("revertParent", &Car::revertParent)
        .Field("honk", &Car::honk)
        .Field("audioSource", &Car::audioSource)
        .Field("exitEffect", &Car::exitEffect)
        .Field("exitSound", &Car::exitSound)
        .Field("brakeSounds", &Car::brakeSounds)
        .Field("crashSounds", &Car::crashSounds)
        .Field("accelerationSounds", &Car::accelerationSounds);
    // Declared by name alone, so content can place it but sets no field of it through this entry.
    r.Component<CarMoveLocker>("CarMoveLocker");
    r.Component<CarSpawner>("CarSpawner").Field("cars", &CarSpawner::cars).Field("targetSlot", &CarSpawner::targetSlot);
    // MapExit and CommandManager hold no data, so the name is all there is to declare. Both
    // entries must stay while content still places these markers.
    r.Component<MapExit>("MapExit");
    r.Component<CommandManager>("CommandManager");
    // Both references may be left empty, because the controller tests them before use. tappedCar
    // is not listed, since it is cleared during play, and the tap reach and fade time are
    // compile-time constants, so content cannot tune them.
    r.Component<TrafficController>("TrafficController")
        .Field("vehicleMask", &TrafficController::vehicleMask)
        .Field("offScreenIndicator", &TrafficController::offScreenIndicator)
        .Field("missMarker", &TrafficController::missMarker);
    // The arrow and the marker have to be set together, as placement does nothing when either is
    // missing. The tracked object may stay empty; UpdateInsatant then leaves the pictures alone.
    r.Component<OffScreenIndicator>("OffScreenIndicator")
        .Field("_uiArrow", &OffScreenIndicator::_uiArrow)
        .Field("_uiIndicator", &OffScreenIndicator::_uiIndicator)
        .Field("_trackingObject", &OffScreenIndicator::_trackingObject);
}
