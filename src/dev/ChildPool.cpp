/*
 * Forks one process per job and carries its text back through a pipe. Start gives the child the
 * write end and keeps the read end in children; Next polls those read ends, gathers output
 * piecemeal and reaps a child when its pipe ends. Start does not check the capacity, so the caller
 * has to ask full() first.
 */
#include "dev/ChildPool.h"

#include <cerrno>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dev {

ChildPool::ChildPool(int slots) : capacity(slots > 0 ? slots : 1) {}

ChildPool::~ChildPool() {
    for (Child& child : children) {
        // The read end closes before the wait: a child blocked on a full pipe then fails its write
        // instead of keeping waitpid waiting forever.
        close(child.fd);
        waitpid(child.pid, nullptr, 0);
    }
}

int ChildPool::Cores() {
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<int>(n) : 1;
}

bool ChildPool::Start(int id, const std::function<void(std::FILE*)>& work) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    // Buffered lines would be printed again by the child.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        // Read ends inherited from earlier jobs would otherwise stay open here, and those children
        // would not notice the parent closing its own.
        for (const Child& other : children) close(other.fd);
        std::FILE* out = fdopen(fds[1], "w");
        if (out) {
            work(out);
            std::fclose(out);
        }
        std::fflush(stderr);
        _exit(out ? 0 : 1);
    }
    // The parent must drop its write end, or read would never report the end of the output.
    close(fds[1]);
    children.push_back({id, pid, fds[0], {}});
    return true;
}

bool ChildPool::Next(int& id, std::string& output, bool& clean) {
    while (!children.empty()) {
        std::vector<pollfd> fds;
        for (const Child& child : children) fds.push_back({child.fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Child& child = children[i];
            char buffer[65536];
            const ssize_t n = read(child.fd, buffer, sizeof buffer);
            if (n > 0) {
                child.output.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // End of the child's output: collect its exit.
            close(child.fd);
            int status = 0;
            waitpid(child.pid, &status, 0);
            id = child.id;
            output = std::move(child.output);
            clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

}  // namespace dev
