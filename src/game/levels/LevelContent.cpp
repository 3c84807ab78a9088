#include "game/levels/LevelContent.h"

platform::StaticReset LevelContent::reset([] { instance.Reset(); });

void LevelContent::Awake() { instance.Reset(this); }
