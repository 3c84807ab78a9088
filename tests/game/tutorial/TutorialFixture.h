/*
 * Builds the tutorial canvas the tutorial tests run on, from JSON templates written during
 * construction. WidgetTemplate produces the text for one widget kind; the fixture's constructor
 * saves one file per kind and a renamed second tap template, lists their paths in the
 * TutorialService of a canvas template, and instantiates that canvas into the scene. Tests then
 * work through canvasNode and service. Either can be null when loading fails, so a test asserts
 * service first and prints FirstError.
 */
#pragma once

#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/tutorial/TutorialService.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Node.h"
#include "support/ContentFixture.h"

namespace tutorial_testing {

/// A widget template of `kind` as the content tools lay one out: a canvas group at
/// alpha 0 on the widget, a hand image in a hand container, a bubble with a label.
inline std::string WidgetTemplate(const std::string& kind, const std::string& extraFields = "") {
    const bool eight = kind == "EightSlideHandTutorial";
    // The ids tie the fields to components further down: "handImage" names "hand", the id of the
    // Image on the Hand node. extraFields is pasted directly after the "ease" value, so a
    // non-empty one has to begin with a comma.
    return R"({"format": 1, "root": {"name": ")" + kind + R"(", "components": [
      {"type": "RectTransform"}, {"type": "CanvasGroup", "fields": {"alpha": 0}},
      {"type": ")" + kind + R"(", "fields": {"handImage": "hand", "handContainer": "container", "textArea": "bubble",
        "textMesh": "label", "movementType": "WhileAnchor", "repeatType": "Restart", "ease": "OutBack")" +
           extraFields + R"(}})" + (eight ? R"(, {"type": "Animator", "fields": {"states": [{"name": "Eight"}]}})" : "") +
           R"(],
      "children": [
        {"name": "HandContainer", "components": [{"type": "RectTransform", "id": "container"}], "children": [
          {"name": "Hand", "components": [{"type": "RectTransform"}, {"type": "Image", "id": "hand"}]}]},
        {"name": "Bubble", "components": [{"type": "RectTransform"}, {"type": "Image", "id": "bubble"}], "children": [
          {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "id": "label"}]}]}]}})";
}

/// A tutorial canvas with its service and overlay, and a template of every kind
/// (two of the tap kind; the second's root is called "SecondTap").
class TutorialFixture : public testing_support::ContentFixture {
protected:
    TutorialFixture() {
        // Comes before Instantiate, which has to turn the "type" names in the JSON into
        // components.
        RegisterGameTypes(platform::TypeRegistry::Global());
        const std::vector<std::string> kinds{"SlideHandTutorial", "TapHandTutorial", "TapAndHoldHandTutorial",
                                             "EightSlideHandTutorial", "HeaderTextTutorial"};
        std::string list;
        for (const auto& kind : kinds) {
            WriteFile("templates/" + kind + ".json", WidgetTemplate(kind));
            // The canvas lists the kinds in this order and SecondTap after them, which makes
            // TapHandTutorial.json the first tap template.
            list += std::string(list.empty() ? "" : ", ") + "\"templates/" + kind + ".json\"";
        }
        std::string second = WidgetTemplate("TapHandTutorial");
        // find returns the first match, and the root's name stands before the component's type, so
        // the type stays TapHandTutorial. The 15 is the length of that word.
        second.replace(second.find("TapHandTutorial"), 15, "SecondTap");  // the root's name
        WriteFile("templates/SecondTap.json", second);
        list += ", \"templates/SecondTap.json\"";
        WriteFile("templates/TutorialCanvas.json", R"({"format": 1, "root": {"name": "TutorialCanvas", "components": [
          {"type": "Canvas", "fields": {"sortingOrder": 10}},
          {"type": "TutorialService", "fields": {"handTutorialPrefabs": [)" + list + R"(], "overlayImage": "overlay"}}],
          "children": [{"name": "Overlay", "active": false, "components": [
            {"type": "RectTransform"}, {"type": "Image", "id": "overlay", "fields": {"color": [0, 0, 0, 1]}}]}]}})");
        canvasNode = assets->Instantiate("templates/TutorialCanvas.json", *scene);
        service = canvasNode ? canvasNode->GetComponent<Tarnwell::TutorialService>() : nullptr;
    }

    std::string FirstError() const { return log.Entries().empty() ? "" : log.Entries().front().message; }

    platform::Node* canvasNode = nullptr;
    Tarnwell::TutorialService* service = nullptr;
};

}  // namespace tutorial_testing
