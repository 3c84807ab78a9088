/*
 * Runs one skin button: its look comes from the lock state and the persisted selection, and a
 * click is recorded and passed to the manager. The manager's SelectCustomization then calls
 * UpdateButton on its buttons, so the selected frame moves from the old one to this.
 */
#include "game/economy/CustomizationButton.h"

#include "game/economy/CustomizationManager.h"
#include "game/economy/SaveService.h"
#include "game/flow/UIManager.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

bool CustomizationButton::IsLockedByLevel() const {
    // With unlockLevel 5 the skin is locked while the last reached level is 4 and opens at 5.
    return unlockLevel == -1 || UIManager::LastReachedLevel() < unlockLevel;
}

// The fallback depends on the ID: with nothing saved, skin "0" counts as chosen and so raises no
// badge.
bool CustomizationButton::IsSelectedBefore() const { return SaveService::Get<bool>(SelectedBeforeKey(), ID == "0"); }

void CustomizationButton::SetIsSelectedBefore(bool value) { SaveService::Set<bool>(SelectedBeforeKey(), value); }

void CustomizationButton::Awake() {
    customizationManager.Reset(CustomizationManager::Instance());
    if (button) {
        platform::Ref<CustomizationButton> self(this);
        button->onClick.AddListener([self] {
            if (CustomizationButton* skin = self.get()) skin->OnSelectCustomization();
        });
    }
}

void CustomizationButton::Start() {
    if (lockedText)
        lockedText->text = unlockLevel == -1 ? "Comming soon" : "Unlocks at Level " + std::to_string(unlockLevel);
    UpdateButton();
}

void CustomizationButton::UpdateButton() {
    const bool unlocked = !IsLocked();
    if (button) button->interactable = unlocked;
    if (standerdFrame) standerdFrame->SetActive(unlocked);
    if (nameText) nameText->node().SetActive(unlocked);
    if (lockedImage) lockedImage->SetActive(!unlocked);
    if (selectedFrame) selectedFrame->SetActive(CustomizationManager::LastSelectedCustomizationID() == ID);
}

void CustomizationButton::OnSelectCustomization() {
    SetIsSelectedBefore(true);
    // Awake may have found no manager, so the lookup is repeated at the click.
    if (!customizationManager) customizationManager.Reset(CustomizationManager::Instance());
    if (customizationManager) customizationManager->SelectCustomization(*this);
}
