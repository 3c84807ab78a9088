/*
 * Checks what happens when callbacks change their own list while it is being invoked: removals and
 * clearing take effect at once, additions wait for the next Invoke.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/CallbackList.h"

namespace {

TEST(CallbackListTest, InvokeRunsASnapshotThatSkipsCallbacksRemovedOnTheWay) {
    platform::CallbackList<> list;
    std::vector<std::string> calls;
    // Declared before the callbacks, which capture them by reference and read them only during
    // Invoke, when Add has long returned the real ids.
    platform::CallbackList<>::Id second = 0, self = 0;
    list.Add([&] {
        calls.push_back("first removes second");
        list.Remove(second);
    });
    second = list.Add([&] { calls.push_back("second"); });
    self = list.Add([&] {
        calls.push_back("third removes itself and adds one");
        list.Remove(self);
        list.Add([&] { calls.push_back("added"); });
    });
    list.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first removes second", "third removes itself and adds one"}));

    calls.clear();
    list.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first removes second", "added"}));
}

TEST(CallbackListTest, ClearDuringInvokeStopsTheRest) {
    platform::CallbackList<int> list;
    int sum = 0;
    list.Add([&](int v) {
        sum += v;
        list.Clear();
    });
    list.Add([&](int v) { sum += 100 * v; });
    list.Invoke(2);
    // Only the first callback ran; the second would have made it 202.
    EXPECT_EQ(sum, 2);
    EXPECT_TRUE(list.Empty());
}

}  // namespace
