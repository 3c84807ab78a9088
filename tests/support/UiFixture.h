#pragma once

#include <glm/vec2.hpp>

#include "platform/core/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/SceneFixture.h"

namespace testing_support {

/// A scene with a screen-space canvas at the reference resolution (so canvas units
/// are screen pixels) and helpers that build widgets on it.
class UiFixture : public SceneFixture {
protected:
    UiFixture() {
        platform::Screen::SetSize(1080, 1920);
        canvasNode = &CreateNode("Canvas");
        platform::RectTransform::Of(*canvasNode);
        canvas = &canvasNode->AddComponent<platform::Canvas>();
    }

    /// A node under `parent` anchored at its centre, its pivot at `center`.
    platform::RectTransform& Widget(platform::Node& parent, const char* name, glm::vec2 center, glm::vec2 size) {
        platform::Node& n = parent.AddChild(name);
        auto& rt = platform::RectTransform::Of(n);
        rt.setSizeDelta(size);
        rt.setAnchoredPosition(center);
        return rt;
    }

    /// An image with a button on it; `clicks` counts the clicks it takes.
    platform::Button& ButtonWidget(platform::Node& parent, const char* name, glm::vec2 center, glm::vec2 size,
                                   int* clicks) {
        platform::Node& n = Widget(parent, name, center, size).node();
        n.AddComponent<platform::Image>();
        auto& button = n.AddComponent<platform::Button>();
        if (clicks) button.onClick.AddListener([clicks] { ++*clicks; });
        return button;
    }

    /// Screen point of a canvas position (canvas units from the screen centre).
    static glm::vec2 ScreenPoint(glm::vec2 canvasPoint) { return canvasPoint + glm::vec2(540.0f, 960.0f); }

    platform::Node* canvasNode = nullptr;
    platform::Canvas* canvas = nullptr;
};

}  // namespace testing_support
