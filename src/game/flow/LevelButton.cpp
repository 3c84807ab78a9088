/*
 * Gives a menu entry its played or current picture, hides its lock sign and shows its road
 * outline, skipping unset references.
 */
#include "game/flow/LevelButton.h"

#include "platform/core/Node.h"
#include "platform/ui/Image.h"

void LevelButton::SetPlayed() { Show(success); }

void LevelButton::SetCurrent() { Show(current); }

void LevelButton::Show(const platform::Ref<platform::Sprite>& picture) {
    if (Image) Image->sprite = picture;
    if (lockedsign) lockedsign->SetActive(false);
    if (roadOutline) roadOutline->SetActive(true);
}
