/*
 * Registers a reset that returns the screen to its default size.
 */
#include "platform/core/Screen.h"

#include "platform/core/Statics.h"

namespace platform {

namespace {
StaticReset reset([] { Screen::SetSize(Screen::defaultWidth, Screen::defaultHeight); });
}

}  // namespace platform
