#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"
#include "platform/math/Color.h"

/// Hands out exit colours, each of `colorList` once per level, starting at an
/// offset that moves on by one with every level.
class ExitColorManager : public platform::Component {
public:
    std::vector<platform::Color> colorList;
    /// The colour handed out last; -1 starts the colours afresh (the flow does at every level start).
    static inline int lastGivedColorIndex = -1;

    /// The registered manager, else the first active one in the scene.
    static ExitColorManager* Instance();
    /// The next colour of this level; white with an error once all were handed out.
    platform::Color GetNewColor();

    void Awake() override;

private:
    static inline platform::Ref<ExitColorManager> instance;
    static platform::StaticReset reset;
};
