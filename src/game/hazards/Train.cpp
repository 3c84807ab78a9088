#include "game/hazards/Train.h"

#include <limits>

#include "game/flow/CrashEffects.h"
#include "game/flow/CrashStreakUI.h"
#include "game/levels/LevelGenerator.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/physics/Collider.h"

void Train::OnTriggerEnter(platform::Collider& other) {
    CarWithAI* car = other.node().GetComponent<CarWithAI>();
    if (!car || car->isCrashLockedFromTutorial) return;
    // The level's own train never wrecks untouched traffic.
    if (!car->IsEffectedFromTap()) return;
    LevelGenerator* generator = LevelGenerator::Instance();
    if (!generator) {
        platform::Log::Error(node().name + ": no LevelGenerator to tell whether a crash is in view", this);
        return;
    }
    if (!generator->IsInScreen(car->node().position(), false)) return;
    platform::Log::Debug("CRASH", car);
    if (CrashStreakUI* streak = CrashStreakUI::Instance()) streak->AddCrash();
    // A train hit is always a hard one, whatever the car's own speed.
    if (CrashEffects* effects = CrashEffects::Instance())
        effects->Play(car->node().position() + glm::vec3(0, 1.5f, 0), effects->fullImpactSpeed, car->IsCrashed);
    car->Crash(node());
    // Nothing a car meets closes on it faster than a train.
    car->PlayCrashSound(std::numeric_limits<float>::infinity());
}
