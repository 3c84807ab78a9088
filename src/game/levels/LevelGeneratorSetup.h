#pragma once

#include "platform/core/Ref.h"

namespace platform {
class Node;
}
class LevelContent;

/// One environment the level generator trims: its general level and the parents of
/// its lights, crossings and slots.
struct LevelGeneratorSetup {
    platform::Ref<::LevelContent> LevelContent;
    platform::Ref<platform::Node> trafficLightParent;
    platform::Ref<platform::Node> croswalkParent;
    platform::Ref<platform::Node> slotParent;
};
