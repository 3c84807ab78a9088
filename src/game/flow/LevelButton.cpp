/*
 * Restyles one menu entry in place: both marks swap the picture, drop the lock sign and show the
 * road outline, while the stars are coloured separately.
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

void LevelButton::SetStars(std::int32_t count) {
    shownStars = count;
    if (starsRow) starsRow->SetActive(true);
    // With three stars and a count of 2, indexes 0 and 1 are lit and 2 is not.
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->color = static_cast<std::int32_t>(i) < count ? starLit : starUnlit;
}
