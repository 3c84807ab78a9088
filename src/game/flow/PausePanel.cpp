#include "game/flow/PausePanel.h"

#include "game/flow/UIManager.h"
#include "game/vehicles/TrafficController.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"

bool PausePanel::IsOpen() const { return panel && panel->activeSelf(); }

bool PausePanel::CanOpen() const {
    const UIManager* f = flow.get();
    return f && !IsOpen() && !f->IsMenuActive() && !UIManager::IsLevelEnded && f->GameScreen &&
           f->GameScreen->activeSelf() && f->levelContent;
}

bool PausePanel::Open() {
    if (!CanOpen()) return false;
    heldTimeScale = platform::Time::timeScale();
    heldInputsBlocked = TrafficController::IsInputsBlocked;
    platform::Time::setTimeScale(0);
    TrafficController::IsInputsBlocked = true;
    // The out-of-moves check counts real time: it must not run out while paused.
    flow->looseTween.Pause();
    panel->SetActive(true);
    return true;
}

void PausePanel::Close(bool resume) {
    if (!IsOpen()) return;
    panel->SetActive(false);
    // Back to the level as it was (a tutorial may hold it frozen); leaving it, time runs
    // again whatever the level held, or a tutorial's closing steps would never play.
    platform::Time::setTimeScale(resume ? heldTimeScale : 1.0f);
    UIManager* f = flow.get();
    if (f && !f->IsMenuActive()) {
        TrafficController::IsInputsBlocked = heldInputsBlocked;
        f->looseTween.Play();
    }
}

void PausePanel::Resume() { Close(true); }

void PausePanel::Restart() {
    Close(false);
    if (UIManager* f = flow.get()) f->Replay();
}

void PausePanel::Leave() { Close(false); }

void PausePanel::Awake() {
    if (panel) panel->SetActive(false);
    platform::Ref<PausePanel> self(this);
    auto wire = [self](const platform::Ref<platform::Button>& button, void (PausePanel::*operation)()) {
        if (!button) return;
        button->onClick.AddListener([self, operation] {
            if (PausePanel* pause = self.get()) (pause->*operation)();
        });
    };
    wire(resumeButton, &PausePanel::Resume);
    wire(restartButton, &PausePanel::Restart);
    // The flow's own listener opens the menu; in either order the taps end up blocked.
    wire(menuButton, &PausePanel::Leave);
}
