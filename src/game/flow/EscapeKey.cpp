/*
 * Turns an Escape press into at most one action: skins, settings and pause are tried in that
 * order, and the first that acts returns.
 */
#include "game/flow/EscapeKey.h"

#include "game/economy/CustomizationManager.h"
#include "game/flow/PausePanel.h"
#include "game/flow/SettingsPanel.h"
#include "platform/core/Node.h"
#include "platform/input/Input.h"

EscapeKey::Action EscapeKey::Press() {
    // An unset reference just passes the press on to the next check.
    if (CustomizationManager* skins = customizationManager.get(); skins && skins->parent && skins->parent->activeSelf()) {
        skins->SetActive(false);
        return Action::ClosedSkins;
    }
    if (SettingsPanel* settings = settingsPanel.get(); settings && settings->IsOpen()) {
        settings->Close();
        return Action::ClosedSettings;
    }
    if (PausePanel* pause = pausePanel.get()) {
        if (pause->IsOpen()) {
            pause->Resume();
            return Action::Resumed;
        }
        // When Open declines, the press falls through and is reported as None.
        if (pause->Open()) return Action::Paused;
    }
    return Action::None;
}

void EscapeKey::Update() {
    if (platform::Input::KeyPressed(platform::Key::Escape)) Press();
}
