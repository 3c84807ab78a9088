/*
 * Sends analytics events through a single gate: the level helpers add the index as text and pass
 * through SendEvent, which asks SDKManager whether sending is allowed.
 */
#include "game/services/RemoteEventService.h"

#include "game/services/SDKManager.h"
#include "platform/services/Services.h"

namespace {

void SendLevelEvent(const char* name, int levelIndex) {
    RemoteEventService::SendEvent(name, {{"level_index", std::to_string(levelIndex)}});
}

}  // namespace

void RemoteEventService::SendEvent(const std::string& name, const std::vector<platform::EventParameter>& parameters) {
    const SDKManager* sdk = SDKManager::Instance();
    // The flag starts false and turns true only on an Available answer, so events raised before
    // that answer, or after a failed check, are lost.
    if (!sdk || !sdk->isAnalyticsInitialized) return;
    platform::Services::analytics().LogEvent(name, parameters);
}

void RemoteEventService::SendLevelStartEvent(int levelIndex) { SendLevelEvent("level_start", levelIndex); }

void RemoteEventService::SendLevelCompleteEvent(int levelIndex) { SendLevelEvent("level_complete", levelIndex); }

void RemoteEventService::SendLevelFailEvent(int levelIndex) { SendLevelEvent("level_fail", levelIndex); }

void RemoteEventService::SendLevelSkipEvent(int levelIndex) { SendLevelEvent("level_skip", levelIndex); }
