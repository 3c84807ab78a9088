/*
 * Takes a panel, its child panels and its extensions through appearing and disappearing together.
 * InitializePanel caches the components and lists the other methods use, so it has to run first;
 * Awake calls it. Appear and Disappear each start a routine that calls the hooks, starts the
 * children, waits for them and then reports completion. The flags isAppearing, isDisappearing and
 * isVisible hold the progress between calls.
 */
#include "game/tutorial/BasePanel.h"

#include "game/tutorial/BasePanelExtension.h"
#include "platform/core/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace Tarnwell {

void BasePanel::Awake() { InitializePanel(); }

// Does its work once; later calls return at the flag. Components are cached before the extensions
// are initialized with this panel, and Initialize() comes last, so an override can rely on all of
// them.
void BasePanel::InitializePanel() {
    if (isInitialized) return;
    canvasComponent = node().GetComponent<platform::Canvas>();
    canvasGroupComponent = node().GetComponent<platform::CanvasGroup>();
    rectTransformComponent = node().GetComponent<platform::RectTransform>();
    runtimePanels.clear();
    for (const auto& panel : panels) runtimePanels.emplace_back(panel.get());
    // Those on the node first, then the listed ones; one in both counts twice.
    runtimeExtensions.clear();
    for (IPanelExtension* extension : node().GetComponents<IPanelExtension>()) runtimeExtensions.emplace_back(extension);
    for (const auto& extension : extensions) runtimeExtensions.emplace_back(extension.get());
    for (const auto& extension : runtimeExtensions)
        if (extension) extension->Initialize(this);
    if (centerOnCamera && rectTransformComponent) rectTransformComponent->setAnchoredPosition({0, 0});
    Initialize();
    isInitialized = true;
}

// A repeated call during an appear is ignored, and its delay and duration are lost.
void BasePanel::Appear(std::optional<float> delay, std::optional<float> duration) {
    if (isAppearing) return;
    platform::StartRoutine(*this, CRAppear(delay, duration));
}

void BasePanel::Disappear(std::optional<float> delay, std::optional<float> duration) {
    if (isDisappearing) return;
    platform::StartRoutine(*this, CRDisappear(delay, duration));
}

void BasePanel::SetActive(bool isActive) { node().SetActive(isActive); }

void BasePanel::SetInteractable(bool isInteractable) {
    if (auto* group = canvasGroupComponent.get()) group->interactable = isInteractable;
}

void BasePanel::SetCanvasState(bool isEnabled) {
    if (auto* c = canvasComponent.get()) c->setEnabled(isEnabled);
}

void BasePanel::SetBlocksRaycasts(bool blocksRaycasts) {
    if (auto* group = canvasGroupComponent.get()) group->blocksRaycasts = blocksRaycasts;
}

// The default adds a single frame. An override can run the panel's own animation here, and
// CRAppear waits for it to end.
platform::Routine BasePanel::CRAppearProgress() { co_await platform::NextFrame(); }

platform::Routine BasePanel::CRDisappearProgress() { co_await platform::NextFrame(); }

// Takes the flag to poll as a member pointer, so one loop serves both directions. Empty entries
// are skipped.
bool BasePanel::AnyExtension(bool (IPanelExtension::*flag)() const) const {
    for (const auto& extension : runtimeExtensions)
        if (extension && (extension.get()->*flag)()) return true;
    return false;
}

bool BasePanel::AnyPanel(bool (IPanel::*flag)() const) const {
    for (const auto& panel : runtimePanels)
        if (panel && (panel.get()->*flag)()) return true;
    return false;
}

platform::Routine BasePanel::CRAppear(std::optional<float> delay, std::optional<float> duration) {
    SetCanvasState(true);
    SetBlocksRaycasts(true);
    PreAppear();
    if (onPreAppear) onPreAppear();
    isAppearing = true;
    for (const auto& panel : runtimePanels)
        if (panel) panel->Appear(delay, duration);
    for (const auto& extension : runtimeExtensions)
        if (extension) extension->Appear(delay, duration);
    // Gives the children and extensions a frame to raise their flags before these are polled.
    co_await platform::NextFrame();
    co_await CRAppearProgress();
    // A wait that holds already is over without costing a frame.
    if (AnyExtension(&IPanelExtension::IsAppearing))
        co_await platform::WaitWhile([this] { return AnyExtension(&IPanelExtension::IsAppearing); });
    // Panels and extensions were started together, so the waits overlap: with an extension taking
    // 0.3 s and a panel 0.5 s, this one lasts only the remaining 0.2 s.
    if (AnyPanel(&IPanel::IsAppearing))
        co_await platform::WaitWhile([this] { return AnyPanel(&IPanel::IsAppearing); });
    // The flags change before the callbacks, so a handler already sees the panel as visible and no
    // longer appearing.
    isVisible = true;
    isAppearing = false;
    if (onPostAppear) onPostAppear();
    PostAppear();
}

platform::Routine BasePanel::CRDisappear(std::optional<float> delay, std::optional<float> duration) {
    PreDisappear();
    if (onPreDisappear) onPreDisappear();
    isDisappearing = true;
    for (const auto& panel : runtimePanels)
        if (panel) panel->Disappear(delay, duration);
    for (const auto& extension : runtimeExtensions)
        if (extension) extension->Disappear(delay, duration);
    co_await platform::NextFrame();
    co_await CRDisappearProgress();
    if (AnyExtension(&IPanelExtension::IsDisappearing))
        co_await platform::WaitWhile([this] { return AnyExtension(&IPanelExtension::IsDisappearing); });
    if (AnyPanel(&IPanel::IsDisappearing))
        co_await platform::WaitWhile([this] { return AnyPanel(&IPanel::IsDisappearing); });
    isDisappearing = false;
    isVisible = false;
    if (onPostDisappear) onPostDisappear();
    PostDisappear();
    // These come last so that the canvas stays on and raycasts stay blocked through the whole
    // disappearance, PostDisappear included.
    SetBlocksRaycasts(false);
    SetCanvasState(false);
}

}  // namespace Tarnwell
