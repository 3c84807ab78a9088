#pragma once

#include <cstdio>
#include <filesystem>

#include "platform/services/AnalyticsSdk.h"

namespace platform {

/// Appends each event as one JSON line to `analytics.jsonl` in a folder:
/// {"name":"level_start","parameters":[{"name":"level_index","value":"0"}],"time":1.5}
/// where `time` is the real time of the run in seconds. Text that is not valid UTF-8
/// is written with replacement characters rather than dropping the event.
class FileAnalyticsSdk : public AnalyticsSdk {
public:
    static constexpr const char* fileName = "analytics.jsonl";

    explicit FileAnalyticsSdk(std::filesystem::path folder);
    ~FileAnalyticsSdk() override;

    std::filesystem::path file() const { return folder / fileName; }

protected:
    void Write(std::string_view name, const std::vector<EventParameter>& parameters) override;

private:
    std::filesystem::path folder;
    std::FILE* out = nullptr;
    bool failed = false;  // reported once; later events are dropped quietly
};

}  // namespace platform
