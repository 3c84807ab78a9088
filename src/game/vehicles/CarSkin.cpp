#include "game/vehicles/CarSkin.h"

void CarSkin::SetOutline(const platform::Color& color) {
    if (!Outline) return;
    Outline->width = 6;
    Outline->color = color;
    Outline->setEnabled(true);
}

void CarSkin::HideOutline() {
    if (Outline) Outline->setEnabled(false);
}
