#pragma once

#include <memory>
#include <vector>

#include "game/services/GameEvent.h"
#include "platform/content/PersistentCallbackList.h"

/// The channels a listener component listens to and its response to any of them.
struct GameEventTuple {
    std::vector<std::shared_ptr<GameEvent>> events;
    /// Argument-less calls wired as content, run in their stored order; an empty
    /// list stands for an absent response.
    platform::PersistentCallbackList response;

    const std::vector<std::shared_ptr<GameEvent>>& Events() const { return events; }
    const platform::PersistentCallbackList& Response() const { return response; }
};
