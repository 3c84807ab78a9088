#include "game/economy/ExitColorManager.h"

platform::StaticReset ExitColorManager::reset([] { lastGivedColorIndex = -1; });
