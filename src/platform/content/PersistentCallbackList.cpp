#include "platform/content/PersistentCallbackList.h"

#include <string>

#include "platform/content/TypeRegistry.h"
#include "platform/core/Log.h"

namespace platform {

bool PersistentCallbackList::Add(Component& target, const std::string& method) {
    const auto* invoke = TypeRegistry::Global().FindMethod(typeid(target), method);
    if (!invoke) return false;
    entries.push_back(Call{Ref<Component>(target), method, *invoke});
    return true;
}

namespace {
// Content can wire a loop (a response that raises its own channel); past this
// depth the loop is cut with an error rather than running off the stack.
constexpr int kMaxInvokeDepth = 32;
int invokeDepth = 0;
}  // namespace

void PersistentCallbackList::Invoke() const {
    if (invokeDepth >= kMaxInvokeDepth) {
        Log::Error("PersistentCallbackList: calls nested " + std::to_string(kMaxInvokeDepth) +
                   " deep; the content wires a loop, the innermost calls are skipped");
        return;
    }
    struct Depth {
        Depth() { ++invokeDepth; }
        ~Depth() { --invokeDepth; }
    } depth;
    const std::vector<Call> snapshot = entries;
    for (const Call& call : snapshot)
        if (Component* target = call.target.get(); target && call.invoke) call.invoke(*target);
}

}  // namespace platform
