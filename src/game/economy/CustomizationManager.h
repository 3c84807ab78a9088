#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/vehicles/CarSkin.h"
#include "platform/content/TemplateRef.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Node;
class Sprite;
}

class CustomizationButton;

/// The catalogue of car bodies (ordinary cars take a random one of `carSkins`,
/// trucks take `TruckSkin`) and the skin customization screen: its buttons, the
/// persisted selection and the menu badge for skins never chosen.
class CustomizationManager : public platform::Component {
public:
    /// Bodies for ordinary cars; at least one.
    std::vector<platform::TemplateRef<CarSkin>> carSkins;
    /// The body for trucks.
    platform::TemplateRef<CarSkin> TruckSkin;
    /// The customization screen.
    platform::Ref<platform::Node> parent;
    /// Every skin button sits under it.
    platform::Ref<platform::Node> buttonParent;
    /// The skin buttons in hierarchy order, found at creation; button i + 1 is feature i.
    std::vector<platform::Ref<CustomizationButton>> buttons;

    /// Template of the selected skin.
    static inline platform::TemplateRef<CarSkin> CurrentSkin;
    static constexpr const char* savePrefix = "customizationSaveData";

    /// The registered manager; while none is (or it was destroyed), the first active
    /// one in the scene, which is then registered. Null when there is none.
    static CustomizationManager* Instance();

    /// The selected skin's ID, persisted; "0" on a fresh install.
    static std::string LastSelectedCustomizationID();
    static void SetLastSelectedCustomizationID(const std::string& value);

    /// One of carSkins, uniformly at random; an empty reference (with an error logged)
    /// when the list is empty.
    platform::TemplateRef<CarSkin> RandomCarSkin() const;

    /// Shows the menu badge while some unlocked skin was never chosen.
    void UpdateNotification();
    /// Opens (hiding the badge and refreshing the buttons) or closes the screen.
    void SetActive(bool isActive);
    void SelectCustomization(CustomizationButton& button);
    void UpdateAllButtons();
    /// A picture of button `index`'s body in its paint, drawn offscreen the first time
    /// it is asked for and kept; null where no picture renderer is installed or the
    /// button has no body.
    platform::Sprite* PictureOf(std::size_t index);
    /// Puts the pictures on the buttons' previews (where they can be drawn).
    void ShowPictures();

    /// Side of the body pictures, in pixels.
    static constexpr int pictureSize = 256;

    void Awake() override;

private:
    /// Per button, the picture drawn for it (null until drawn or when it cannot be).
    std::vector<std::shared_ptr<platform::Sprite>> pictures;
    std::vector<bool> pictureTried;
};
