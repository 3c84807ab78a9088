#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/core/Invariant.h"
#include "platform/core/Object.h"

namespace platform {

/// A non-owning reference to a node, component or asset. It reads as empty once
/// its target has been destroyed, so a stale reference can never dangle.
/// T may also be an interface implemented by an Object subclass.
/// Copying one is as cheap as copying a pointer: it owns nothing.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(T& target) { Reset(&target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.get());
    }

    T* get() const { return pointer && handle.alive() ? pointer : nullptr; }
    /// Only on a live target: reading through an empty or dead reference is a fault of
    /// the caller, who checks the reference first.
    T* operator->() const {
        T* target = get();
        CRASHROADS_INVARIANT(target, "a Ref read through while its target is destroyed or unset");
        return target;
    }
    T& operator*() const {
        T* target = get();
        CRASHROADS_INVARIANT(target, "a Ref dereferenced while its target is destroyed or unset");
        return *target;
    }
    explicit operator bool() const { return get() != nullptr; }

    /// True when the reference was set to an object that has since been destroyed.
    bool IsDestroyed() const { return pointer && !handle.alive(); }

    void Reset(T* target = nullptr) {
        pointer = target;
        handle = {};
        if (!target) return;
        if constexpr (std::is_base_of_v<Object, T>) {
            handle = static_cast<const Object*>(target)->Handle();
        } else {
            auto* object = dynamic_cast<Object*>(target);
            if (object) {
                handle = object->Handle();
            } else {
                pointer = nullptr;
            }
        }
    }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(other.get());
    }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    T* pointer = nullptr;
    ObjectHandle handle;
};

}  // namespace platform
