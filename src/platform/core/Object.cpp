#include "platform/core/Object.h"

#include <limits>

namespace platform {

namespace {

int nextInstanceId = 1;

// Never destroyed: objects may still go during static destruction.
struct SlotTable {
    std::vector<std::uint32_t> generations;
    std::vector<std::uint32_t> freeSlots;
};

SlotTable& Slots() {
    static SlotTable* table = new SlotTable;
    return *table;
}

}  // namespace

Object::Object() : instanceId(nextInstanceId++) {
    ++objectsMade;
    SlotTable& table = Slots();
    if (table.freeSlots.empty()) {
        handle.slot = static_cast<std::uint32_t>(table.generations.size());
        table.generations.push_back(0);
        ObjectHandle::generations = table.generations.data();
    } else {
        handle.slot = table.freeSlots.back();
        table.freeSlots.pop_back();
    }
    handle.generation = table.generations[handle.slot];
}

Object::~Object() {
    ++objectsGone;
    ClearHandle();
    // A slot whose generation would wrap round is retired, so that no Ref kept from
    // an earlier life could ever match again.
    if (handle.generation + 1 < std::numeric_limits<std::uint32_t>::max()) Slots().freeSlots.push_back(handle.slot);
}

void Object::ClearHandle() {
    std::uint32_t& current = Slots().generations[handle.slot];
    if (current == handle.generation) current = handle.generation + 1;
}

}  // namespace platform
