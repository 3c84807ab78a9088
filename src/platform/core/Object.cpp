#include "platform/core/Object.h"

namespace platform {

namespace {
int nextInstanceId = 1;
}

Object::Object() : handle(std::make_shared<ObjectHandle>()), instanceId(nextInstanceId++) {
    handle->object = this;
}

Object::~Object() { handle->object = nullptr; }

}  // namespace platform
