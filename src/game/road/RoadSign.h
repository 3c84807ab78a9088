#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class CarSlot;

/// The arrow sign of a road slot: one arrow picture per way out. The running game
/// keeps it hidden; the arrows over the cars show where they go.
class RoadSign : public platform::Component {
public:
    platform::Ref<platform::Node> forward;
    platform::Ref<platform::Node> left;
    platform::Ref<platform::Node> right;
    platform::Ref<platform::Node> two_way;

    /// Authoring: shows the arrows of the ways `carSlot` has neighbours in.
    void Init(const CarSlot& carSlot);
};
