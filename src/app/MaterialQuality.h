#pragma once

#include <cstddef>
#include <unordered_map>

#include "platform/core/Ref.h"
#include "platform/render/Material.h"

namespace app {

/// The low material quality: every material of the mobile shader that the scene's
/// active renderers draw is set up again by the feature manager, the first time it
/// shows, within a budget of at most `lowLodLimit`, so costly features fall back as
/// the feature table says (Blinn-Phong and Oren-Nayar to Lambert, reflections and
/// normal maps dropped). High quality leaves the materials as the content build made them.
class MaterialQuality {
public:
    /// Lambert lighting with one colour source: what low quality allows.
    static constexpr int lowLodLimit = 130;

    explicit MaterialQuality(bool low) : lowQuality(low) {}

    /// Before a frame is drawn: sets up the materials not seen before.
    void Prepare();
    /// Materials set up again so far.
    std::size_t adjustedCount() const { return seen.size(); }

private:
    bool lowQuality;
    // By address, with a Ref that tells a new material at a freed address from the old one.
    std::unordered_map<const platform::Material*, platform::Ref<platform::Material>> seen;
};

}  // namespace app
