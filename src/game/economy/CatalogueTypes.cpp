/*
 * Binds the content names of the car body catalogue to CustomizationManager's members; content
 * files must use these exact strings.
 */
#include "game/economy/CatalogueTypes.h"

#include "game/economy/CustomizationManager.h"
#include "platform/content/TypeRegistry.h"

void RegisterCatalogueTypes(platform::TypeRegistry& r) {
    r.Component<CustomizationManager>("CustomizationManager")
        .Field("carSkins", &CustomizationManager::carSkins)
        .Field("TruckSkin", &CustomizationManager::TruckSkin);
}
