#pragma once

#include <vector>

#include "game/vehicles/CarSkin.h"
#include "platform/content/TemplateRef.h"
#include "platform/core/Component.h"

/// The catalogue of car bodies: ordinary cars take a random one of `carSkins`,
/// trucks take `TruckSkin`. The same component runs the skin customization screen,
/// which lands with skin customization.
class CustomizationManager : public platform::Component {
public:
    /// Bodies for ordinary cars; at least one.
    std::vector<platform::TemplateRef<CarSkin>> carSkins;
    /// The body for trucks.
    platform::TemplateRef<CarSkin> TruckSkin;

    /// The registered manager; while none is (or it was destroyed), the first active
    /// one in the scene, which is then registered. Null when there is none.
    static CustomizationManager* Instance();

    /// One of carSkins, uniformly at random; an empty reference (with an error logged)
    /// when the list is empty.
    platform::TemplateRef<CarSkin> RandomCarSkin() const;

    void Awake() override;
};
