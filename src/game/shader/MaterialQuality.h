#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_map>

#include "platform/core/Ref.h"
#include "platform/render/Material.h"

/// The quality the materials of the mobile shader are drawn at, for the whole run.
/// High draws them as the content build set them up. Low sets every material that the
/// scene's active renderers draw up again with the feature manager within a budget of
/// at most `lowLodLimit`, so costly features fall back as the feature table says
/// (Blinn-Phong and Oren-Nayar to Lambert, reflections and normal maps dropped).
///
/// Switching sets the materials up again at once (back to high: each within its own
/// "_LodLimit", as the content build did); a material that shows later is set up the
/// first time Prepare sees it. The renderer reads the keywords every frame, so the
/// next frame draws the new variants.
class MaterialQuality {
public:
    enum class Level { High, Low };

    /// Lambert lighting with one colour source: what low quality allows.
    static constexpr int lowLodLimit = 130;

    static Level current() { return level; }
    /// Switches to `quality` and sets up the drawn materials for it now.
    static void Use(Level quality);
    /// Before a frame is drawn (and after each headless frame): sets up the drawn
    /// materials not yet set up for the current quality. Nothing to do at high quality
    /// until low has been used.
    static void Prepare();
    /// Materials now set up for low quality (those still alive).
    static std::size_t lowCount();

    /// "high" or "low", as the command line and the save store write it.
    static const char* Name(Level quality);
    /// Reads "high" or "low"; false for anything else.
    static bool Parse(std::string_view text, Level& quality);

    /// Forgets the materials set up so far and goes back to high (a new run).
    static void Reset();

private:
    /// Whether the content build set the material up (it has "_FeatureMask").
    static bool IsManaged(const platform::Material& material);
    /// Sets the material up again within `lodLimit`.
    static void Setup(platform::Material& material, int lodLimit);

    static inline Level level = Level::High;
    // The materials seen at low quality, by address, with a Ref that tells a new
    // material at a freed address from the old one.
    static inline std::unordered_map<const platform::Material*, platform::Ref<platform::Material>> lowered;
    static constexpr std::size_t minimumPrune = 256;
    /// The size of `lowered` at which its freed materials are forgotten.
    static inline std::size_t pruneAt = minimumPrune;
};
