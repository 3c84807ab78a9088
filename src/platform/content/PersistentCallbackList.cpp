#include "platform/content/PersistentCallbackList.h"

#include "platform/content/TypeRegistry.h"

namespace platform {

bool PersistentCallbackList::Add(Component& target, const std::string& method) {
    const auto* invoke = TypeRegistry::Global().FindMethod(typeid(target), method);
    if (!invoke) return false;
    entries.push_back(Call{Ref<Component>(target), method, *invoke});
    return true;
}

void PersistentCallbackList::Invoke() const {
    const std::vector<Call> snapshot = entries;
    for (const Call& call : snapshot)
        if (Component* target = call.target.get(); target && call.invoke) call.invoke(*target);
}

}  // namespace platform
