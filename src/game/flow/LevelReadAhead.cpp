/*
 * Spreads preparation over frames: Start arms it, each Service call that gets past the frame check
 * does one step, and the car meshes come last, once the level's parts run out.
 */
#include "game/flow/LevelReadAhead.h"

#include "game/levels/LevelListManager.h"
#include "game/vehicles/CarBodyGeometry.h"
#include "platform/core/Time.h"

void LevelReadAhead::Start(std::int32_t wanted) {
    level = wanted;
    nextPart = 0;
    carMeshesDue = true;
    afterFrame = platform::Time::frameCount();
}

void LevelReadAhead::Cancel() {
    nextPart = -1;
    carMeshesDue = false;
}

void LevelReadAhead::Service(LevelListManager* catalogue) {
    if (platform::Time::frameCount() <= afterFrame) return;
    afterFrame = platform::Time::frameCount();
    if (nextPart >= 0 && catalogue) {
        // Reading repeats until the catalogue reports the level read; only then does the part
        // number advance from 0.
        if (!catalogue->IsLevelRead(level)) {
            catalogue->ReadLevelPart(level);
        } else if (!catalogue->PrepareLevel(level, nextPart++)) {
            // A false result ends the parts, and the meshes follow in the same call.
            nextPart = -1;
            BuildCarMeshes();
        }
        return;
    }
    BuildCarMeshes();
}

void LevelReadAhead::BuildCarMeshes() {
    if (!carMeshesDue) return;
    CarBodyGeometry::BuildAll();
    carMeshesDue = false;
}
