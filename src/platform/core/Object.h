#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class Object;

/// Names one object's life: a slot in a process-wide table and the generation the
/// slot had while the object lived. The slot's generation moves on when the object
/// is destroyed, so a handle can tell a live target from a gone one without owning
/// anything and without touching the target's memory.
struct ObjectHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;

    /// The table of generations, indexed by slot; moves when it grows.
    static inline const std::uint32_t* generations = nullptr;

    bool alive() const { return generations[slot] == generation; }
};

/// Base of everything a Ref can point to: nodes, components and assets.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Unique per process and never reused.
    int GetInstanceID() const { return instanceId; }

    ObjectHandle Handle() const { return handle; }

    /// Objects made and objects gone since the process started: a frame that changes
    /// neither made or destroyed nothing (tests and benchmarks tell frames apart by it).
    static std::uint64_t CreatedCount() { return objectsMade; }
    static std::uint64_t DestroyedCount() { return objectsGone; }

protected:
    /// Makes every Ref to this object read empty, before the object's memory goes.
    void ClearHandle();

private:
    ObjectHandle handle;
    int instanceId;
    static inline std::uint64_t objectsMade = 0;
    static inline std::uint64_t objectsGone = 0;
};

}  // namespace platform
