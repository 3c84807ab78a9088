/*
 * Each helper adds a named child under the given parent, lays it out with Rect (a fixed size hung
 * from one anchor point) or Fill (stretched over the parent), then puts an image or text component
 * on that child's node. Button builds on Box, adding its own component to the image's node and an
 * optional caption inside it. The members rounded, pill and labelColor are read at each call, so
 * they must be set before the pieces that use them are built.
 */
#include "UiKit.h"

#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

using platform::Color;
using platform::Node;
using platform::RectTransform;

RectTransform& UiKit::Rect(Node& parent, const std::string& name, Anchor anchor, glm::vec2 position,
                           glm::vec2 size) const {
    Node& node = parent.AddChild(name);
    node.layer = 5;  // the interface layer
    RectTransform& rt = RectTransform::Of(node);
    // With both anchors on one point, the size delta is the rectangle's own size, whatever the
    // parent measures.
    rt.setAnchors(anchor.point, anchor.point);
    // Only x is tested: the Anchor default of -1 means no pivot was given.
    rt.setPivot(anchor.pivot.x < 0 ? glm::vec2(0.5f, 0.5f) : anchor.pivot);
    rt.setSizeDelta(size);
    rt.setAnchoredPosition(position);
    return rt;
}

RectTransform& UiKit::Fill(Node& parent, const std::string& name, float inset) const {
    Node& node = parent.AddChild(name);
    node.layer = 5;
    RectTransform& rt = RectTransform::Of(node);
    rt.setAnchors({0, 0}, {1, 1});
    rt.setPivot({0.5f, 0.5f});
    // Between stretched anchors the size delta is added to the parent's size: inset 10 in a parent
    // 300 wide gives -20, so 280 remain, and the centred pivot leaves 10 on each side.
    rt.setSizeDelta({-2 * inset, -2 * inset});
    rt.setAnchoredPosition({0, 0});
    return rt;
}

platform::Image& UiKit::Box(Node& parent, const std::string& name, Anchor anchor, glm::vec2 position, glm::vec2 size,
                            Color color, platform::Sprite* sprite) const {
    auto& image = Rect(parent, name, anchor, position, size).node().AddComponent<platform::Image>();
    image.color = color;
    image.sprite.Reset(sprite ? sprite : rounded);
    return image;
}

platform::Image& UiKit::FillBox(Node& parent, const std::string& name, Color color, float inset) const {
    // Unlike Box, no sprite is assigned, so rounded has no effect here.
    auto& image = Fill(parent, name, inset).node().AddComponent<platform::Image>();
    image.color = color;
    return image;
}

platform::Text& UiKit::Label(Node& parent, const std::string& name, Anchor anchor, glm::vec2 position, glm::vec2 size,
                             const std::string& text, float fontSize, Color color, bool bold,
                             platform::Text::Alignment alignment) const {
    auto& label = Rect(parent, name, anchor, position, size).node().AddComponent<platform::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.bold = bold;
    label.alignment = alignment;
    label.raycastTarget = false;  // captions never take a tap from their button
    return label;
}

platform::Text& UiKit::FillLabel(Node& parent, const std::string& name, const std::string& text, float fontSize,
                                 Color color, bool bold) const {
    auto& label = Fill(parent, name).node().AddComponent<platform::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.bold = bold;
    label.raycastTarget = false;
    return label;
}

platform::Button& UiKit::Button(Node& parent, const std::string& name, Anchor anchor, glm::vec2 position,
                                glm::vec2 size, Color color, const std::string& caption, float fontSize) const {
    platform::Image& image = Box(parent, name, anchor, position, size, color, pill);
    auto& button = image.node().AddComponent<platform::Button>();
    if (!caption.empty()) FillLabel(image.node(), "Caption", caption, fontSize, labelColor);
    return button;
}
