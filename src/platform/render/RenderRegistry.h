#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Scene.h"

namespace platform {

class Light;
class Outline;
class Renderer;
class RenderSettings;

/// The switched-on renderers, lights, outlines and render settings of a scene, each
/// list in the order the scene made them (as a scene search lists them), kept by the
/// components' own OnEnable and OnDisable: the frontend draws from these instead of
/// walking every component of the scene each frame.
class RenderRegistry : public SceneSystem {
public:
    explicit RenderRegistry(Scene& scene) { (void)scene; }

    /// Holds nulls where renderers were switched off since the list was last tidied.
    const std::vector<Renderer*>& renderers() const { return rendererList; }
    const std::vector<Light*>& lights() const { return lightList; }
    const std::vector<Outline*>& outlines() const { return outlineList; }
    const std::vector<RenderSettings*>& settings() const { return settingsList; }

    // The components' hooks: put in on OnEnable, taken out on OnDisable.
    static void Enabled(Renderer& renderer);
    static void Disabled(Renderer& renderer);
    static void Enabled(Light& light);
    static void Disabled(Light& light);
    static void Enabled(Outline& outline);
    static void Disabled(Outline& outline);
    static void Enabled(RenderSettings& settings);
    static void Disabled(RenderSettings& settings);

    /// Every list holds exactly the switched-on components of its kind, in scene order.
    void Validate(const Scene& scene) const override;

private:
    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);
    /// Takes out the nulls, numbering the renderers' places again.
    void Compact();

    std::vector<Renderer*> rendererList;
    std::size_t gaps = 0;
    std::vector<Light*> lightList;
    std::vector<Outline*> outlineList;
    std::vector<RenderSettings*> settingsList;
};

}  // namespace platform
