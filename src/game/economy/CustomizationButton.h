#pragma once

#include <string>

#include "game/vehicles/CarSkin.h"
#include "platform/content/TemplateRef.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

using CarSkinTemplate = platform::TemplateRef<CarSkin>;

namespace platform {
class Button;
class Image;
class Node;
class Text;
}  // namespace platform

class CustomizationManager;

/// One skin's button on the customization screen. A skin is locked until
/// LastReachedLevel reaches `unlockLevel`; -1 keeps it locked for good.
class CustomizationButton : public platform::Component {
public:
    std::string ID = "0";
    CarSkinTemplate CarSkin;
    /// Level index from which the skin is available; -1: not yet at all.
    int unlockLevel = 0;
    platform::Ref<platform::Button> button;
    platform::Ref<platform::Node> selectedFrame;
    platform::Ref<platform::Node> lockedImage;
    platform::Ref<platform::Node> standerdFrame;
    platform::Ref<platform::Text> lockedText;
    platform::Ref<platform::Text> nameText;
    /// Shows the skin: a picture of its body in its paint where one can be drawn.
    platform::Ref<platform::Image> preview;
    platform::Ref<CustomizationManager> customizationManager;

    static constexpr const char* savePrefix = "CustomizationButton";

    bool IsLockedByLevel() const;
    bool IsLocked() const { return IsLockedByLevel(); }
    /// Whether the player has chosen this skin at least once; the default skin "0" has.
    bool IsSelectedBefore() const;
    void SetIsSelectedBefore(bool value);
    /// Unlocked and never chosen: raises the menu badge.
    bool NeedNotification() const { return !IsLocked() && !IsSelectedBefore(); }

    /// Refreshes the look from the lock state and the selected skin.
    void UpdateButton();
    /// The click handler; selects this skin whatever its lock state.
    void OnSelectCustomization();

    void Awake() override;
    void Start() override;

private:
    std::string SelectedBeforeKey() const { return std::string(savePrefix) + ".IsSelectedBefore." + ID; }
};
