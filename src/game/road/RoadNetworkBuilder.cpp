/*
 * Creates slots with Slot and joins them with Link afterwards, because a road is planned from the
 * final position and heading of both its ends.
 */
#include "game/road/RoadNetworkBuilder.h"

#include "game/road/CarSlot.h"
#include "game/road/RoadBuilder.h"
#include "game/road/RoadSign.h"
#include "platform/core/Node.h"
#include "platform/physics/BoxCollider.h"

RoadNetworkBuilder::RoadNetworkBuilder(platform::Node& slotParent, bool signs) : parent(slotParent), withSigns(signs) {}

CarSlot& RoadNetworkBuilder::Slot(const std::string& name, glm::vec3 position, float yaw, int intersectionNo,
                                  bool inScreen) {
    platform::Node& node = parent.AddChild(name);
    node.setPosition(position);
    node.setEulerAngles({0, yaw, 0});
    auto& slot = node.AddComponent<CarSlot>();
    slot.IntersectionNo = intersectionNo;
    // What the level generator stores when it trims a level to the view.
    slot.IsInScreen = inScreen;
    // Slots are found by physics queries around a point.
    auto& box = node.AddComponent<platform::BoxCollider>();
    box.size = {3, 1, 3};
    // A trigger does not act as a solid obstacle to what drives over it.
    box.isTrigger = true;
    // Made here so that RoadBuilder hangs the roads under this node instead of adding one of its
    // own.
    slot.splineParent.Reset(&node.AddChild("Roads"));
    if (withSigns) {
        platform::Node& signNode = node.AddChild("Sign");
        auto& sign = signNode.AddComponent<RoadSign>();
        sign.forward.Reset(&signNode.AddChild("forward"));
        sign.left.Reset(&signNode.AddChild("left"));
        sign.right.Reset(&signNode.AddChild("right"));
        sign.two_way.Reset(&signNode.AddChild("two_way"));
        slot.roadSign.Reset(&sign);
    }
    // Plain pointers: an entry must not be used after its slot is destroyed.
    made.push_back(&slot);
    return slot;
}

void RoadNetworkBuilder::Link(CarSlot& slot, CarSlot* forward, CarSlot* right, CarSlot* left) {
    slot.Forward.Reset(forward);
    slot.Right.Reset(right);
    slot.Left.Reset(left);
    // Builds only the roads leaving `slot`; a way back needs its own Link call on the other slot.
    RoadBuilder::BuildRoads(slot);
}
