/*
 * Builds tutorial widgets and their canvas in code, so that a test can use the tutorial service
 * without template files. CodeWidget puts together a node tree and points the widget's fields into
 * it; CodeTutorialCanvas registers two such templates with a service on a new canvas.
 */
#pragma once

#include <memory>
#include <string>

#include "game/tutorial/BaseHandTutorial.h"
#include "game/tutorial/HeaderTextTutorial.h"
#include "game/tutorial/TapHandTutorial.h"
#include "game/tutorial/TutorialService.h"
#include "platform/content/Template.h"
#include "platform/content/TemplateRef.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tutorial_testing {

/// A widget template of kind T made in code, laid out as the content tools make one.
template <class T>
platform::TemplateRef<Tarnwell::BaseHandTutorial> CodeWidget(const std::string& name) {
    auto root = std::make_unique<platform::Node>(name);
    platform::RectTransform::Of(*root);
    // Starts fully transparent; the widget's own fade-in makes it visible.
    root->AddComponent<platform::CanvasGroup>().alpha = 0;
    auto& widget = root->AddComponent<T>();
    platform::Node& container = root->AddChild("HandContainer");
    widget.handContainer = &platform::RectTransform::Of(container);
    platform::Node& hand = container.AddChild("Hand");
    platform::RectTransform::Of(hand);
    widget.handImage = &hand.AddComponent<platform::Image>();
    platform::Node& bubble = root->AddChild("Bubble");
    platform::RectTransform::Of(bubble);
    widget.textArea = &bubble.AddComponent<platform::Image>();
    platform::Node& label = bubble.AddChild("Label");
    platform::RectTransform::Of(label);
    widget.textMesh = &label.AddComponent<platform::Text>();
    // Ownership of the tree passes to the template. The nodes themselves do not move, so the
    // widget's pointers to its container, images and text stay valid.
    return platform::TemplateRef<Tarnwell::BaseHandTutorial>(std::make_shared<platform::Template>(std::move(root)));
}

/// A tutorial canvas with its service, holding a banner and a tap hand template.
inline Tarnwell::TutorialService& CodeTutorialCanvas(platform::Scene& scene) {
    platform::Node& canvas = scene.CreateNode("TutorialCanvas");
    // Held inactive until the template list is filled, so the service does not start with an empty
    // one.
    canvas.SetActive(false);
    canvas.AddComponent<platform::Canvas>();
    auto& service = canvas.AddComponent<Tarnwell::TutorialService>();
    // Just these two kinds are registered; a test that creates another kind has to add its
    // template here.
    service.handTutorialPrefabs = {CodeWidget<Tarnwell::HeaderTextTutorial>("Banner"),
                                   CodeWidget<Tarnwell::TapHandTutorial>("TapHand")};
    canvas.SetActive(true);
    return service;
}

}  // namespace tutorial_testing
