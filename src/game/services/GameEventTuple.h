#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "game/services/GameEvent.h"
#include "platform/core/CallbackList.h"

/// The channels a listener component listens to and its response to any of them.
struct GameEventTuple {
    std::vector<std::shared_ptr<GameEvent>> events;
    /// Argument-less callbacks set up as content; may be absent.
    std::optional<platform::CallbackList<>> response;

    const std::vector<std::shared_ptr<GameEvent>>& Events() const { return events; }
    const std::optional<platform::CallbackList<>>& Response() const { return response; }
};
