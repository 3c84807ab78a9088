/*
 * Runs the built game through a shell and a pipe, reading its output to the end before collecting
 * the exit status.
 */
#include "support/GameProcess.h"

#include <cstdio>
#include <sys/wait.h>

namespace testing_support {

GameProcess::Output GameProcess::Run(const std::string& arguments) { return RunIn(CRASHROADS_SOURCE_DIR, arguments); }

GameProcess::Output GameProcess::RunIn(const std::string& folder, const std::string& arguments) {
    const std::string command =
        "cd '" + folder + "' && '" + CRASHROADS_BINARY_DIR + "/crashroads' " + arguments + " 2>&1";
    Output output;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.text.append(buffer, n);
    const int status = pclose(pipe);
    // This is the shell's status; -1 means that a signal ended the shell itself, or that the pipe
    // never opened.
    output.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

}  // namespace testing_support
