/*
 * Fills one type registry for all game content by passing it through each area's registration
 * function; a new area needs its own call here for its types to be declared.
 */
#include "game/GameTypes.h"

#include "game/economy/EconomyTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/hazards/HazardTypes.h"
#include "game/levels/LevelTypes.h"
#include "game/road/RoadTypes.h"
#include "game/services/ServiceTypes.h"
#include "game/tutorial/TutorialTypes.h"
#include "game/vehicles/VehicleTypes.h"

void RegisterGameTypes(platform::TypeRegistry& registry) {
    RegisterServiceTypes(registry);
    RegisterRoadTypes(registry);
    RegisterVehicleTypes(registry);
    RegisterLevelTypes(registry);
    RegisterEconomyTypes(registry);
    RegisterFlowTypes(registry);
    RegisterHazardTypes(registry);
    RegisterTutorialTypes(registry);
}
