#include "platform/services/FileAnalyticsSdk.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/Application.h"

namespace platform {

FileAnalyticsSdk::FileAnalyticsSdk(std::filesystem::path dataFolder) : folder(std::move(dataFolder)) {}

FileAnalyticsSdk::~FileAnalyticsSdk() {
    if (out) std::fclose(out);
}

void FileAnalyticsSdk::Write(std::string_view name, const std::vector<EventParameter>& parameters) {
    if (failed) return;
    if (!out) {
        // Opened on the first event, so a run that sends none leaves no file.
        if (!Application::CreateFolder(folder)) {
            failed = true;
            return;
        }
        // Never through a link: the events must not land in a file elsewhere.
        const int fd = ::open(file().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        out = fd >= 0 ? ::fdopen(fd, "ab") : nullptr;
        if (fd >= 0 && !out) ::close(fd);
        if (!out) {
            Log::Error("Analytics cannot open " + file().string() + ": " + std::strerror(errno));
            failed = true;
            return;
        }
    }
    nlohmann::json list = nlohmann::json::array();
    for (const auto& p : parameters) list.push_back({{"name", p.name}, {"value", p.value}});
    nlohmann::json event = {{"name", std::string(name)}, {"parameters", std::move(list)},
                            {"time", Time::unscaledTimeAsDouble()}};
    const std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // One write and a flush per event: a crash loses at most the event being written.
    if (std::fwrite(line.data(), 1, line.size(), out) != line.size() || std::fflush(out) != 0) {
        Log::Error("Analytics cannot write to " + file().string() + ": " + std::strerror(errno));
        std::fclose(out);
        out = nullptr;
        failed = true;
    }
}

}  // namespace platform
