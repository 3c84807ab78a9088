#pragma once

/// Something that reacts when an event channel it listens to is raised.
class IGameEventListener {
public:
    virtual ~IGameEventListener() = default;
    virtual void OnEventRaised() = 0;
};
