#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace dev {

/// Runs jobs in forked child processes, a few at a time: the game's static state is per
/// process, so each child plays on a clean copy of a parent that never played. A child
/// writes its answer as text to the stream it is given; the parent collects it whole.
class ChildPool {
public:
    explicit ChildPool(int slots);
    ~ChildPool();
    ChildPool(const ChildPool&) = delete;
    ChildPool& operator=(const ChildPool&) = delete;

    int slots() const { return capacity; }
    int running() const { return static_cast<int>(children.size()); }
    bool full() const { return running() >= capacity; }

    /// Forks a child that runs `work` and exits; false when the fork fails.
    bool Start(int id, const std::function<void(std::FILE*)>& work);
    /// Waits for a child to finish: its id, its output, and whether it exited cleanly.
    /// False when no child is running.
    bool Next(int& id, std::string& output, bool& clean);

    /// One per core the machine has online.
    static int Cores();

private:
    struct Child {
        int id = 0;
        pid_t pid = 0;
        int fd = -1;
        std::string output;
    };
    int capacity;
    std::vector<Child> children;
};

}  // namespace dev
