/*
 * Puts a small scene together in code, without a scene file. Build first makes the meshes, then
 * the camera, light, ground and boxes, and last the canvas, whose button gets a listener that
 * works on the boxes made before. The nodes use meshes and materials that the PreviewScene owns,
 * so it has to live as long as the scene does.
 */
#include "app/PreviewScene.h"

#include <array>
#include <memory>

#include "frontend/gl/PrimitiveMeshes.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace app {

namespace {

// The first colouring and the button both index this list modulo its size, so colours can be added
// or removed freely as long as one remains.
constexpr std::array<platform::Color, 4> boxColors = {
    platform::Color{0.90f, 0.22f, 0.20f}, platform::Color{0.20f, 0.55f, 0.90f}, platform::Color{0.98f, 0.80f, 0.20f},
    platform::Color{0.30f, 0.75f, 0.35f}};

// Both anchors are the same point, so the rectangle keeps `size` and does not stretch with its
// parent; `position` is the offset from that point.
platform::RectTransform& UiNode(platform::Node& parent, const char* name, glm::vec2 anchor, glm::vec2 position,
                                glm::vec2 size) {
    platform::Node& node = parent.AddChild(name);
    auto& rt = platform::RectTransform::Of(node);
    rt.setAnchors(anchor, anchor);
    rt.setSizeDelta(size);
    rt.setAnchoredPosition(position);
    return rt;
}

platform::Text& Label(platform::Node& node, const char* text, float size, platform::Color color) {
    auto& label = node.AddComponent<platform::Text>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    // Keeps the text from catching presses, so that one on the button's label reaches the button.
    label.raycastTarget = false;
    return label;
}

}  // namespace

void PreviewScene::Build(platform::Scene& scene) {
    meshes.push_back(frontend::PrimitiveMeshes::Plane(60.0f));
    // The plain pointer stays good when the vector grows, because only the unique_ptr moves, not
    // the mesh. The materials below rely on the same thing.
    platform::Mesh* ground = meshes.back().get();
    meshes.push_back(frontend::PrimitiveMeshes::Box({1.8f, 1.2f, 3.6f}));
    platform::Mesh* box = meshes.back().get();

    auto material = [&](platform::Color color) {
        materials.push_back(std::make_unique<platform::Material>("CustomMobile/Universal"));
        materials.back()->setColor(color);
        return materials.back().get();
    };

    platform::Node& cameraNode = scene.CreateNode("Main Camera");
    cameraNode.setPosition({0, 16, -13});
    // From 16 up and 13 back to a point 1 ahead, the view drops 16 over 14, about 49 degrees below
    // the horizon.
    cameraNode.LookAt({0, 0, 1});
    auto& camera = cameraNode.AddComponent<platform::Camera>();
    camera.isMain = true;
    camera.fieldOfView = 50;
    camera.backgroundColor = {0.55f, 0.75f, 0.90f, 1};

    platform::Node& sun = scene.CreateNode("Sun");
    sun.setEulerAngles({55, -30, 0});
    sun.AddComponent<platform::Light>();

    platform::Node& groundNode = scene.CreateNode("Ground");
    groundNode.AddComponent<platform::MeshRenderer>().mesh = ground;
    groundNode.GetComponent<platform::MeshRenderer>()->setSharedMaterial(material({0.36f, 0.40f, 0.44f}));

    // One shared material for all boxes; each box recolours its own copy.
    platform::Material* boxMaterial = material(platform::Color::white());
    std::vector<platform::MeshRenderer*> boxes;
    // The height 0.6 is half the box mesh's 1.2, so a box centred on its node stands on y = 0.
    const glm::vec3 places[] = {{-4, 0.6f, 4}, {0, 0.6f, 0}, {4, 0.6f, -3}, {-3, 0.6f, -5}, {3.5f, 0.6f, 5}};
    for (std::size_t i = 0; i < std::size(places); ++i) {
        platform::Node& n = scene.CreateNode("Box");
        n.setPosition(places[i]);
        n.setEulerAngles({0, 25.0f * static_cast<float>(i), 0});
        auto& r = n.AddComponent<platform::MeshRenderer>();
        r.mesh = box;
        r.setSharedMaterial(boxMaterial);
        // The shared material has to be set first, since the copy is made from it. With five boxes
        // and four colours the last one, 4 % 4 = 0, is red like the first.
        r.material()->setColor(boxColors[i % boxColors.size()]);
        boxes.push_back(&r);
    }
    auto& outline = boxes[1]->node().AddComponent<platform::Outline>();
    outline.color = platform::Color::red();
    outline.width = 4;

    platform::Node& canvasNode = scene.CreateNode("Canvas");
    canvasNode.AddComponent<platform::Canvas>();
    auto& title = UiNode(canvasNode, "Title", {0.5f, 1}, {0, -160}, {1000, 140});
    Label(title.node(), "Crashroads preview", 84, platform::Color::white()).bold = true;

    auto& buttonRect = UiNode(canvasNode, "Button", {0.5f, 0}, {0, 240}, {520, 170});
    buttonRect.node().AddComponent<platform::Image>().color = {0.98f, 0.62f, 0.15f, 1};
    auto& button = buttonRect.node().AddComponent<platform::Button>();
    platform::Node& buttonLabel = buttonRect.node().AddChild("Label");
    auto& labelRect = platform::RectTransform::Of(buttonLabel);
    // Anchors in opposite corners and no extra size make the label fill the button.
    labelRect.setAnchors({0, 0}, {1, 1});
    labelRect.setSizeDelta({0, 0});
    Label(buttonLabel, "Recolour", 72, platform::Color::white()).bold = true;

    // The button shows that presses reach the interface: each click turns the colours round.
    std::vector<platform::Ref<platform::MeshRenderer>> boxRefs(boxes.begin(), boxes.end());
    // The counter is on the heap so that it outlives Build and copies of the listener count
    // together.
    auto turn = std::make_shared<std::size_t>(0);
    // After the first click `turn` is 1: box 0 takes colour 1 and box 3 takes (3 + 1) % 4 = 0. The
    // fourth click brings the first colours back. The references are tested because a box may be
    // gone by then.
    button.onClick.AddListener([boxRefs, turn] {
        ++*turn;
        for (std::size_t i = 0; i < boxRefs.size(); ++i)
            if (boxRefs[i]) boxRefs[i]->material()->setColor(boxColors[(i + *turn) % boxColors.size()]);
    });
}

}  // namespace app
