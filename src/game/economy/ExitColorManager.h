#pragma once

#include "platform/core/Statics.h"

/// Hands out the exit colours of the cars. So far it holds the index the game flow
/// resets at every level start; the colours themselves come with the skins work.
class ExitColorManager {
public:
    /// The colour handed out last; -1 starts the colours afresh.
    static inline int lastGivedColorIndex = -1;

private:
    static platform::StaticReset reset;
};
