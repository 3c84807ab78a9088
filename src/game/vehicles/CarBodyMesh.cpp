/*
 * Gives a node the mesh and materials of one car piece. Prepare and Awake both lead to Build,
 * which runs until `built` is set: it picks the mesh, finds or adds the renderer, then fills one
 * material slot per sub-mesh. Code-made materials come from file-wide tables that hold weak
 * pointers, so pieces of one look share a material while the pieces themselves keep it alive
 * through `materials`.
 */
#include "game/vehicles/CarBodyMesh.h"

#include <map>
#include <tuple>

#include "platform/core/Node.h"
#include "platform/core/Statics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace {

constexpr const char* kShader = "CustomMobile/Universal";

// Materials are shared by every piece of the same kind (and paint), so cars of one
// colour draw together; a renderer that recolours itself makes its own copy.
std::map<std::tuple<float, float, float, float>, std::weak_ptr<platform::Material>> paints;
// Copies of the content's paint materials, one per material and colour.
std::map<std::tuple<const platform::Material*, float, float, float, float>, std::weak_ptr<platform::Material>> paintCopies;
std::weak_ptr<platform::Material> trimMaterial, arrowMaterial, shadowMaterial;
platform::StaticReset reset([] {
    paints.clear();
    paintCopies.clear();
    trimMaterial.reset();
    arrowMaterial.reset();
    shadowMaterial.reset();
});

// The slot is a weak pointer, so the caller must store the returned pointer; once the last holder
// lets go, the next request finds the slot expired and builds the material afresh. Setup therefore
// runs once per material made, not once per request.
template <class Setup>
std::shared_ptr<platform::Material> Shared(std::weak_ptr<platform::Material>& slot, const char* name, Setup setup) {
    if (auto found = slot.lock()) return found;
    auto material = std::make_shared<platform::Material>(kShader);
    material->name = name;
    material->remadeOnLoad = true;
    setup(*material);
    slot = material;
    return material;
}

std::shared_ptr<platform::Material> Paint(const platform::Color& c) {
    return Shared(paints[{c.r, c.g, c.b, c.a}], "Car Paint", [&c](platform::Material& m) { m.setColor(c); });
}

// The same scheme as Shared, but the new material starts as a copy of `look`, so its other
// settings carry over and only the colour differs. The content's own material is left unchanged,
// which matters because cars of other colours copy from it too.
std::shared_ptr<platform::Material> PaintFrom(const platform::Material& look, const platform::Color& c) {
    std::weak_ptr<platform::Material>& slot = paintCopies[{&look, c.r, c.g, c.b, c.a}];
    if (auto found = slot.lock()) return found;
    auto material = std::make_shared<platform::Material>(look);
    material->path.clear();
    material->remadeOnLoad = true;
    material->setColor(c);
    slot = material;
    return material;
}

std::shared_ptr<platform::Material> Trim() {
    return Shared(trimMaterial, "Car Trim", [](platform::Material& m) { m.setColor(platform::Color::white()); });
}

}  // namespace

void CarBodyMesh::Prepare() {
    if (!built) Build();
}

void CarBodyMesh::Awake() { Prepare(); }

void CarBodyMesh::Build() {
    switch (part) {
        case Part::BODY: built = CarBodyGeometry::Body(style); break;
        case Part::DOOR: built = CarBodyGeometry::Door(style, index); break;
        case Part::WHEEL: built = CarBodyGeometry::Wheel(style); break;
        case Part::SHADOW: built = CarBodyGeometry::Shadow(style); break;
        case Part::ARROW:
            // An index outside 0 to 2 falls back to direction 0, so 3 or -1 gives the same arrow
            // as 0.
            built = CarBodyGeometry::Arrow(static_cast<Direction>(index >= 0 && index < 3 ? index : 0));
            break;
    }
    platform::Renderer* renderer = nullptr;
    if (part == Part::BODY) {
        auto* skinned = node().GetComponent<platform::SkinnedMeshRenderer>();
        if (!skinned) {
            skinned = &node().AddComponent<platform::SkinnedMeshRenderer>();
            skinned->madeAtRunTime = true;
        }
        // The renderer is handed a raw pointer; this piece's share of the ownership stays in
        // `built`.
        skinned->SetMesh(built.get());
        renderer = skinned;
    } else {
        auto* plain = node().GetComponent<platform::MeshRenderer>();
        if (!plain) {
            plain = &node().AddComponent<platform::MeshRenderer>();
            plain->madeAtRunTime = true;
        }
        plain->mesh.Reset(built.get());
        renderer = plain;
    }
    // A body that brings its own materials keeps them. Slots that are empty or hold
    // our looks are ours from a saved live body (code-made materials are saved as null).
    for (std::size_t i = 0; i < renderer->sharedMaterials.size(); ++i) {
        // One foreign material is enough to leave all slots as they are. With looks {A, B}, slots
        // {empty, B} count as ours and are refilled, while {B, A} do not, because each slot is
        // compared with the look of the same index.
        const platform::Material* slot = renderer->sharedMaterials[i].get();
        if (slot && (i >= looks.size() || slot != looks[i].get())) return;
    }
    renderer->sharedMaterials.clear();
    const bool painted = part == Part::BODY || part == Part::DOOR;
    if (!looks.empty()) {
        materials.clear();
        for (std::size_t i = 0; i < looks.size(); ++i) {
            // Only the paint copy is made here and needs an owner in `materials`. The other slots
            // point straight at the looks, and a missing look leaves its slot empty, so the slots
            // still line up with the sub-meshes.
            if (painted && i == 0 && looks[0]) {
                materials.push_back(PaintFrom(*looks[0], paint));
                renderer->sharedMaterials.emplace_back(materials.back().get());
            } else {
                renderer->sharedMaterials.emplace_back(looks[i].get());
            }
        }
        return;
    }
    switch (part) {
        // The order must follow the sub-meshes: paint, trim, glass. Trim and glass share one white
        // material, since their colours come from the vertices.
        case Part::BODY: materials = {Paint(paint), Trim(), Trim()}; break;
        case Part::DOOR: materials = {Paint(paint), Trim()}; break;
        case Part::WHEEL: materials = {Trim()}; break;
        case Part::ARROW:
            materials = {Shared(arrowMaterial, "Car Arrow", [](platform::Material& m) {
                m.setColor(platform::Color::white());
                m.EnableKeyword("LIGHTING_UNLIT");
            })};
            break;
        case Part::SHADOW:
            materials = {Shared(shadowMaterial, "Car Shadow", [](platform::Material& m) {
                m.setColor({0, 0, 0, 0.35f});
                m.EnableKeyword("LIGHTING_UNLIT");
                m.SetOverrideTag("RenderType", "Transparent");
                m.renderQueue = 3000;
            })};
            break;
    }
    for (const auto& material : materials) renderer->sharedMaterials.emplace_back(material.get());
}
