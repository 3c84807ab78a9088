/*
 * Dismisses the hand placed in the scene on leaving the level.
 */
#include "game/tutorial/TapTutorialUI.h"

void TapTutorialUI::OnExit() {
    BaseTutorial::OnExit();
    if (tapHandTutorial) tapHandTutorial->Disappear();
}
