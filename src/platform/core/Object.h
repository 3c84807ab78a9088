#pragma once

#include <cstdint>
#include <memory>

namespace platform {

class Object;

/// Shared between an object and every Ref to it; cleared when the object is destroyed.
struct ObjectHandle {
    Object* object = nullptr;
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

    const std::shared_ptr<ObjectHandle>& Handle() const { return handle; }

protected:
    /// Makes every Ref to this object read empty, before the object's memory goes.
    void ClearHandle() { handle->object = nullptr; }

private:
    std::shared_ptr<ObjectHandle> handle;
    int instanceId;
};

}  // namespace platform
