/*
 * Keeps each scene's switched-on renderers, lights, outlines and render settings in lists sorted
 * by scene order. The static Enabled and Disabled calls find the registry through the component's
 * scene and update the matching list. Lights, outlines and settings are simply inserted and
 * erased, while a renderer remembers its index in `registrySlot` and leaves a null behind when
 * removed, until Compact closes the gaps. So `rendererList`, the slots and `gaps` must change
 * together, and whoever walks the list must expect nulls. Validate checks all of this against the
 * scene.
 */
#include "platform/render/RenderRegistry.h"

#include <algorithm>

#include "platform/core/Invariant.h"

#include "platform/render/Light.h"
#include "platform/render/Outline.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"

namespace platform {

namespace {

// A few of these in a scene: a plain list kept in creation order.
template <class T>
void AddInOrder(std::vector<T*>& list, T& item) {
    // The search relies on the list being sorted already: order 5 goes between 3 and 8.
    auto at = std::upper_bound(list.begin(), list.end(), item.sceneOrder(),
                               [](int order, const T* other) { return order < other->sceneOrder(); });
    list.insert(at, &item);
}

RenderRegistry* RegistryOf(const Component& c, bool make) {
    Scene* scene = c.scene();
    if (!scene) return nullptr;
    // Switching off only looks for a registry, and Disabled does nothing when there is none.
    return make ? &scene->GetSystem<RenderRegistry>() : scene->FindSystem<RenderRegistry>();
}

}  // namespace

void RenderRegistry::Add(Renderer& renderer) {
    // A slot of 0 or more means the renderer is listed already, so adding it again changes
    // nothing.
    if (renderer.registrySlot >= 0) return;
    // Components are switched on mostly in the order they were made: the end is the place.
    const Renderer* last = nullptr;
    // Steps back over gaps at the end to the last renderer still listed. The condition does the
    // assignment, and `last` stays null when the list is empty or holds only gaps.
    for (auto it = rendererList.rbegin(); it != rendererList.rend() && !(last = *it); ++it) {
    }
    if (!last || last->sceneOrder() < renderer.sceneOrder()) {
        // The size before the push is the index the renderer is about to get.
        renderer.registrySlot = static_cast<int>(rendererList.size());
        rendererList.push_back(&renderer);
        return;
    }
    // The binary search dereferences every entry it probes, so the nulls have to go first.
    Compact();
    auto at = std::upper_bound(rendererList.begin(), rendererList.end(), renderer.sceneOrder(),
                               [](int order, const Renderer* other) { return order < other->sceneOrder(); });
    at = rendererList.insert(at, &renderer);
    // Entries before the insertion point have not moved. Inserting at 2 in a list of five
    // renumbers slots 2 to 5.
    for (auto i = static_cast<std::size_t>(at - rendererList.begin()); i < rendererList.size(); ++i)
        rendererList[i]->registrySlot = static_cast<int>(i);
}

void RenderRegistry::Remove(Renderer& renderer) {
    const int slot = renderer.registrySlot;
    if (slot < 0) return;
    // Nulling the entry instead of erasing it keeps every other renderer's slot valid and the cost
    // independent of the list's length.
    rendererList[static_cast<std::size_t>(slot)] = nullptr;
    renderer.registrySlot = -1;
    ++gaps;
    // A list of 100 is compacted at its 51st gap. Lists of 64 or fewer keep their gaps until an
    // out-of-order Add compacts them.
    if (rendererList.size() > 64 && gaps > rendererList.size() / 2) Compact();
}

void RenderRegistry::Compact() {
    if (gaps == 0) return;
    // Erasing keeps the remaining renderers in their order, so only the slots need rewriting.
    std::erase(rendererList, nullptr);
    for (std::size_t i = 0; i < rendererList.size(); ++i) rendererList[i]->registrySlot = static_cast<int>(i);
    gaps = 0;
}

void RenderRegistry::Enabled(Renderer& renderer) {
    if (RenderRegistry* r = RegistryOf(renderer, true)) r->Add(renderer);
}
void RenderRegistry::Disabled(Renderer& renderer) {
    if (RenderRegistry* r = RegistryOf(renderer, false)) r->Remove(renderer);
}
void RenderRegistry::Enabled(Light& light) {
    if (RenderRegistry* r = RegistryOf(light, true)) AddInOrder(r->lightList, light);
}
void RenderRegistry::Disabled(Light& light) {
    if (RenderRegistry* r = RegistryOf(light, false)) std::erase(r->lightList, &light);
}
void RenderRegistry::Enabled(Outline& outline) {
    if (RenderRegistry* r = RegistryOf(outline, true)) AddInOrder(r->outlineList, outline);
}
void RenderRegistry::Disabled(Outline& outline) {
    if (RenderRegistry* r = RegistryOf(outline, false)) std::erase(r->outlineList, &outline);
}
void RenderRegistry::Enabled(RenderSettings& settings) {
    if (RenderRegistry* r = RegistryOf(settings, true)) AddInOrder(r->settingsList, settings);
}
void RenderRegistry::Disabled(RenderSettings& settings) {
    if (RenderRegistry* r = RegistryOf(settings, false)) std::erase(r->settingsList, &settings);
}

namespace {

template <class T>
void ValidateOrder(const std::vector<T*>& list, const char* outOfStep) {
    // Starting at -1 lets order 0 pass, and the strict comparison also catches an item listed
    // twice.
    int previous = -1;
    for (const T* item : list) {
        CRASHROADS_INVARIANT(item && item->isActiveAndEnabled() && item->sceneOrder() > previous, outOfStep);
        previous = item->sceneOrder();
    }
}

// A switched-on `c` of type T is on its list (a handful of lights, outlines, settings).
template <class T>
void ValidateListed(const Component& c, const std::vector<T*>& list, const char* outOfStep) {
    // The cast gives null for a component of another type, which then passes unchecked.
    if (const auto* item = dynamic_cast<const T*>(&c))
        CRASHROADS_INVARIANT(std::find(list.begin(), list.end(), item) != list.end(), outOfStep);
}

}  // namespace

void RenderRegistry::Validate(const Scene& scene) const {
    std::size_t nulls = 0;
    int previous = -1;
    for (std::size_t i = 0; i < rendererList.size(); ++i) {
        const Renderer* r = rendererList[i];
        // Gaps are legal here, but they are counted so that the total can be held against `gaps`
        // below.
        if (!r) {
            ++nulls;
            continue;
        }
        CRASHROADS_INVARIANT(r->registrySlot == static_cast<int>(i), "a renderer's place in the registry is stale");
        CRASHROADS_INVARIANT(r->isActiveAndEnabled(), "the registry lists a renderer that is switched off");
        CRASHROADS_INVARIANT(r->sceneOrder() > previous, "the registry's renderers are out of scene order");
        previous = r->sceneOrder();
    }
    CRASHROADS_INVARIANT(nulls == gaps, "the registry's count of gaps is out of step with its list");
    const char* lightsOut = "the registry's lights are out of step with the scene";
    const char* outlinesOut = "the registry's outlines are out of step with the scene";
    const char* settingsOut = "the registry's render settings are out of step with the scene";
    // These calls check that what is listed is switched on and in order. The walk below checks the
    // other direction, that what is switched on is listed.
    ValidateOrder(lightList, lightsOut);
    ValidateOrder(outlineList, outlinesOut);
    ValidateOrder(settingsList, settingsOut);
    // One walk over the scene for all four kinds.
    scene.ForEachObjectOfType<Component>(
        [&](const Component& c) {
            if (!c.isActiveAndEnabled()) return;
            if (const auto* r = dynamic_cast<const Renderer*>(&c)) {
                CRASHROADS_INVARIANT(r->registrySlot >= 0, "a switched-on renderer is missing from the registry");
                return;
            }
            ValidateListed(c, lightList, lightsOut);
            ValidateListed(c, outlineList, outlinesOut);
            ValidateListed(c, settingsList, settingsOut);
        },
        true);
}

}  // namespace platform
