/*
 * Holds the skin screen's state: the button list, the persisted selected ID, the current skin
 * template and a cache of drawn pictures. Awake collects the buttons and restores CurrentSkin from
 * the saved ID; later clicks arrive through SelectCustomization, which updates both. Opening the
 * screen refreshes the buttons and draws any missing pictures. The buttons, pictures and
 * pictureTried lists share one index.
 */
#include "game/economy/CustomizationManager.h"

#include "game/economy/CustomizationButton.h"
#include "game/economy/SaveService.h"
#include "game/flow/UIManager.h"
#include "game/services/SceneInstance.h"
#include "platform/core/Node.h"

#include "platform/content/CopyTree.h"
#include "platform/core/Log.h"
#include "platform/render/PictureRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Statics.h"

namespace {

platform::Ref<CustomizationManager> instance;
platform::StaticReset resetInstance([] {
    // Both statics outlive a single manager, so they are reset together; otherwise CurrentSkin
    // would keep a stale template.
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
    // Counts on Range leaving out its upper bound: with three bodies the index is 0, 1 or 2.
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
        // Opening hides the badge without marking any skin as chosen, so a later
        // UpdateNotification shows it again if an unlocked skin is still unchosen.
        if (flow && flow->skinNotification) flow->skinNotification->SetActive(false);
        UpdateAllButtons();
        ShowPictures();
    }
    if (parent) parent->SetActive(isActive);
}

void CustomizationManager::SelectCustomization(CustomizationButton& button) {
    // Saved before the refresh, because UpdateButton compares each ID with the stored one; the
    // other order would leave the frame on the old skin.
    SetLastSelectedCustomizationID(button.ID);
    CurrentSkin = button.CarSkin;
    UpdateAllButtons();
}

void CustomizationManager::UpdateAllButtons() {
    for (const auto& button : buttons)
        if (button) button->UpdateButton();
}

platform::Sprite* CustomizationManager::PictureOf(std::size_t index) {
    if (index >= buttons.size() || !buttons[index]) return nullptr;
    // Sized to the button list on demand; entries already drawn are kept.
    pictures.resize(buttons.size());
    pictureTried.resize(buttons.size(), false);
    if (pictureTried[index]) return pictures[index].get();
    platform::PictureRenderer* renderer = platform::PictureRenderer::current();
    const platform::Node* body = buttons[index]->CarSkin.root();
    if (!renderer || !body) return nullptr;  // asked again once a renderer is there
    // Set before drawing, so a failed draw is logged once and later calls return null without
    // trying again. The early return above leaves it unset on purpose, since a renderer or body
    // may still appear.
    pictureTried[index] = true;
    // A copy without what only a car on the road shows: arrows, shadow, outline.
    std::unique_ptr<platform::Node> copy = platform::CopyTree(*body);
    // The parts are switched off on the copy, which leaves the shared template untouched for cars
    // made from it.
    if (auto* skin = copy->GetComponent<CarSkin>()) {
        if (skin->SelectorParent) skin->SelectorParent->SetActive(false);
        if (skin->shadowPlane) skin->shadowPlane->SetActive(false);
        if (skin->Outline) skin->Outline->setEnabled(false);
    }
    auto picture = std::make_shared<platform::Sprite>();
    // The skin card's colour behind the car, so the picture sits on the card.
    const platform::Color card(0.14f, 0.19f, 0.36f, 1);
    if (renderer->Draw(*copy, card, pictureSize, pictureSize, *picture)) {
        // The centre of the square picture: 128, 128 for a side of 256.
        picture->pivot = {pictureSize * 0.5f, pictureSize * 0.5f};
        pictures[index] = std::move(picture);
    } else {
        platform::Log::Warning(node().name + ": no picture of skin " + buttons[index]->ID + " could be drawn", this);
    }
    return pictures[index].get();
}

void CustomizationManager::ShowPictures() {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        CustomizationButton* button = buttons[i].get();
        if (!button || !button->preview) continue;
        if (platform::Sprite* picture = PictureOf(i)) {
            // The `pictures` list keeps the sprite's shared pointer; the preview is handed the raw
            // one. Where no picture came back, the preview keeps its present look.
            button->preview->sprite.Reset(picture);
            button->preview->color = platform::Color::white();
            button->preview->preserveAspect = true;
        }
    }
}

void CustomizationManager::Awake() {
    instance.Reset(this);
    // Cleared first so a repeated Awake does not list buttons twice.
    buttons.clear();
    if (buttonParent)
        for (CustomizationButton* button : buttonParent->GetComponentsInChildren<CustomizationButton>(true))
            buttons.emplace_back(button);
    const std::string selected = LastSelectedCustomizationID();
    for (const auto& button : buttons)
        if (button->ID == selected) CurrentSkin = button->CarSkin;
}
