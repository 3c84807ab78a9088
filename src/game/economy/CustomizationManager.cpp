#include "game/economy/CustomizationManager.h"

#include "game/economy/CustomizationButton.h"
#include "game/economy/SaveService.h"
#include "game/flow/UIManager.h"
#include "game/services/SceneInstance.h"
#include "platform/core/Node.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Statics.h"

namespace {

platform::Ref<CustomizationManager> instance;
platform::StaticReset resetInstance([] {
    instance.Reset();
    CustomizationManager::CurrentSkin = {};
});

}  // namespace

CustomizationManager* CustomizationManager::Instance() { return SceneInstance(instance); }

platform::TemplateRef<CarSkin> CustomizationManager::RandomCarSkin() const {
    // An empty list is a content fault; answering with no body beats indexing it.
    if (carSkins.empty()) {
        platform::Log::Error(node().name + ": carSkins is empty", this);
        return {};
    }
    return carSkins[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(carSkins.size())))];
}

std::string CustomizationManager::LastSelectedCustomizationID() {
    return SaveService::Get<std::string>(std::string(savePrefix) + ".LastSelectedCustomizationID", "0");
}

void CustomizationManager::SetLastSelectedCustomizationID(const std::string& value) {
    SaveService::Set<std::string>(std::string(savePrefix) + ".LastSelectedCustomizationID", value);
}

void CustomizationManager::UpdateNotification() {
    UIManager* flow = UIManager::Instance();
    if (!flow || !flow->skinNotification) return;
    bool needed = false;
    for (const auto& button : buttons)
        if (button && button->NeedNotification()) needed = true;
    flow->skinNotification->SetActive(needed);
}

void CustomizationManager::SetActive(bool isActive) {
    if (isActive) {
        UIManager* flow = UIManager::Instance();
        if (flow && flow->skinNotification) flow->skinNotification->SetActive(false);
        UpdateAllButtons();
    }
    if (parent) parent->SetActive(isActive);
}

void CustomizationManager::SelectCustomization(CustomizationButton& button) {
    SetLastSelectedCustomizationID(button.ID);
    CurrentSkin = button.CarSkin;
    UpdateAllButtons();
}

void CustomizationManager::UpdateAllButtons() {
    for (const auto& button : buttons)
        if (button) button->UpdateButton();
}

void CustomizationManager::Awake() {
    instance.Reset(this);
    buttons.clear();
    if (buttonParent)
        for (CustomizationButton* button : buttonParent->GetComponentsInChildren<CustomizationButton>(true))
            buttons.emplace_back(button);
    const std::string selected = LastSelectedCustomizationID();
    for (const auto& button : buttons)
        if (button->ID == selected) CurrentSkin = button->CarSkin;
}
