#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"

/// The root of a playable level: its numbers, camera set-up and spawn loop.
/// So far it carries what the cars read, the chain window and the current-level
/// slot; the rest of the level content is completed by the level-content issue.
class LevelContent : public platform::Component {
public:
    /// Seconds after the last accepted tap on any car within which a crashing car
    /// still triggers the car behind it.
    float TriggerTimePerTap = 2;

    /// The content of the level currently in the scene; set when it is created and
    /// replaced by the next level's, never cleared (it reads empty once destroyed).
    static LevelContent* Instance() { return instance.get(); }

    void Awake() override;

private:
    static inline platform::Ref<LevelContent> instance;
    static platform::StaticReset reset;
};
