#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class CarWithAI;
class TrafficLight;

/// A pedestrian crossing of a general level. When the level generator keeps it, the
/// placed cars and lights listed here, which would stand in its way, are removed.
class Croswalk : public platform::Component {
public:
    std::vector<platform::Ref<CarWithAI>> cars;
    std::vector<platform::Ref<TrafficLight>> lights;
};
