#pragma once

#include <string>
#include <vector>

#include "platform/services/AnalyticsSdk.h"

/// The level analytics events, sent through the mobile analytics SDK once
/// SDKManager has seen its dependencies answered; dropped before, never queued.
class RemoteEventService {
public:
    static void SendEvent(const std::string& name, const std::vector<platform::EventParameter>& parameters);
    /// "level_start" with "level_index" = the 0-based index as decimal text; likewise below.
    static void SendLevelStartEvent(int levelIndex);
    static void SendLevelCompleteEvent(int levelIndex);
    static void SendLevelFailEvent(int levelIndex);
    static void SendLevelSkipEvent(int levelIndex);
};
