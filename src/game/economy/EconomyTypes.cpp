/*
 * Fills the type registry with the economy components by tying text names to member pointers and
 * callables. Each Component call opens one type, and the Field and Method calls chained to it add
 * that type's entries. Content files refer to the strings, so a C++ member can be renamed freely
 * only while its string stays as it is.
 */
#include "game/economy/EconomyTypes.h"

#include "game/economy/CustomizationButton.h"
#include "game/economy/CustomizationManager.h"
#include "game/economy/ExitColorManager.h"
#include "game/economy/SaveNotice.h"
#include "game/economy/UICurrencyAnimationController.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void RegisterEconomyTypes(platform::TypeRegistry& r) {
    // Open and Close are lambdas because both go to SetActive with a fixed argument, which a
    // member pointer alone could not supply.
    r.Component<CustomizationManager>("CustomizationManager")
        .Field("carSkins", &CustomizationManager::carSkins)
        .Field("TruckSkin", &CustomizationManager::TruckSkin)
        .Field("parent", &CustomizationManager::parent)
        .Field("buttonParent", &CustomizationManager::buttonParent)
        .Method("Open", [](CustomizationManager& m) { m.SetActive(true); })
        .Method("Close", [](CustomizationManager& m) { m.SetActive(false); })
        .Method("UpdateAllButtons", &CustomizationManager::UpdateAllButtons);
    r.Component<CustomizationButton>("CustomizationButton")
        .Field("ID", &CustomizationButton::ID)
        .Field("CarSkin", &CustomizationButton::CarSkin)
        .Field("unlockLevel", &CustomizationButton::unlockLevel)
        .Field("button", &CustomizationButton::button)
        .Field("selectedFrame", &CustomizationButton::selectedFrame)
        .Field("lockedImage", &CustomizationButton::lockedImage)
        .Field("standerdFrame", &CustomizationButton::standerdFrame)
        .Field("lockedText", &CustomizationButton::lockedText)
        .Field("nameText", &CustomizationButton::nameText)
        .Field("preview", &CustomizationButton::preview)
        .Field("customizationManager", &CustomizationButton::customizationManager)
        .Method("OnSelectCustomization", &CustomizationButton::OnSelectCustomization);
    // lastGivedColorIndex stays out: it is static run-time state that starts again with every
    // level, not content.
    r.Component<ExitColorManager>("ExitColorManager").Field("colorList", &ExitColorManager::colorList);
    r.Component<SaveNotice>("SaveNotice")
        .Field("notice", &SaveNotice::notice)
        .Field("retryInterval", &SaveNotice::retryInterval);
    // Only the parent and the template come from content; the tween durations are compile-time
    // constants of the class.
    r.Component<UICurrencyAnimationController>("UICurrencyAnimationController")
        .Field("currencyParent", &UICurrencyAnimationController::currencyParent)
        .Field("currencyImage", &UICurrencyAnimationController::currencyImage);
}
