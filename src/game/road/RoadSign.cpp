/*
 * Shows the arrows that match a slot's neighbours, hiding all four first so that a repeated call
 * leaves no outdated arrow visible.
 */
#include "game/road/RoadSign.h"

#include "game/road/CarSlot.h"

namespace {

void Show(const platform::Ref<platform::Node>& arrow, bool shown) {
    if (arrow) arrow->SetActive(shown);
}

}  // namespace

void RoadSign::Init(const CarSlot& carSlot) {
    Show(forward, false);
    Show(left, false);
    Show(right, false);
    Show(two_way, false);
    if (carSlot.Forward) Show(forward, true);
    if (carSlot.Right) Show(right, true);
    if (carSlot.Left) {
        Show(left, true);
        return;
    }
    // A slot without neighbours still shows the forward arrow.
    if (!carSlot.Forward && !carSlot.Right) Show(forward, true);
}
