/*
 * Assembles a skin selection screen for tests as a node tree that the scene owns. The holder stays
 * inactive while buttons, labels and manager are added and linked, and is switched on last, so
 * whatever runs on activation meets a complete tree.
 */
#pragma once

#include <string>
#include <vector>

#include "game/economy/CustomizationButton.h"
#include "game/economy/CustomizationManager.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace testing_support {

/// Builds a customization screen under `root`: one skin button per unlock level
/// (IDs "0", "1", ...) with its frames, labels and body from `bodies`, then the
/// manager that finds them.
inline CustomizationManager& MakeSkinScreen(platform::Scene& scene, platform::Node& root,
                                            const std::vector<int>& unlockLevels,
                                            const std::vector<platform::TemplateRef<CarSkin>>& bodies = {}) {
    auto make = [&scene](const std::string& name, platform::Node* parent) -> platform::Node& {
        return scene.CreateNode(name, parent);
    };
    platform::Node& holder = make("Skins", &root);
    holder.SetActive(false);
    platform::Node& buttons = make("SkinButtons", &holder);
    for (std::size_t i = 0; i < unlockLevels.size(); ++i) {
        platform::Node& node = make("Skin " + std::to_string(i), &buttons);
        auto& skin = node.AddComponent<CustomizationButton>();
        skin.ID = std::to_string(i);
        skin.unlockLevel = unlockLevels[i];
        // The body list may be shorter than the level list: with three levels and one body, only
        // skin 0 gets a body and the others keep their default. Surplus bodies are ignored.
        if (i < bodies.size()) skin.CarSkin = bodies[i];
        skin.button = &node.AddComponent<platform::Button>();
        skin.selectedFrame = &make("Selected", &node);
        skin.lockedImage = &make("Locked", &node);
        skin.standerdFrame = &make("Frame", &node);
        skin.lockedText = &make("LockedText", &node).AddComponent<platform::Text>();
        skin.nameText = &make("Name", &node).AddComponent<platform::Text>();
    }
    platform::Node& screen = make("SkinScreen", &holder);
    auto& manager = holder.AddComponent<CustomizationManager>();
    // Both references must be set before the holder is activated, since the manager reaches the
    // buttons through buttonParent.
    manager.buttonParent = &buttons;
    manager.parent = &screen;
    holder.SetActive(true);
    return manager;
}

}  // namespace testing_support
