/*
 * Describes the assets, components, records and enums of rendering to a TypeRegistry, pairing a
 * text name with each C++ member that content can set. One function makes the registrations in a
 * single pass and keeps no state of its own. Records and enums are declared just ahead of the type
 * that holds them, and Renderer ahead of the types that name it as their base. A trail's points
 * and a skinned mesh's weights are left out, because the components' own methods produce them
 * while the game runs.
 */
#include "platform/render/RenderTypes.h"

#include "platform/content/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraShake.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/ProceduralModel.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TrailEmitter.h"

namespace platform {

// The quoted names are the ones content uses, while the member pointers follow the C++ code.
// Renaming a member therefore needs a change to its pointer only; changing a quoted name also
// means changing the content that uses it.
void RegisterRenderTypes(TypeRegistry& r) {
    // Assets. Meshes of the game are mostly built in code; a mesh file (tools,
    // test props) holds the same arrays. Images are files under content/ named by
    // a small asset that also gives their size.
    r.Record<SubMesh>("SubMesh").Field("indexStart", &SubMesh::indexStart).Field("indexCount", &SubMesh::indexCount);
    r.Record<BlendShape>("BlendShape")
        .Field("name", &BlendShape::name)
        .Field("deltaVertices", &BlendShape::deltaVertices)
        .Field("deltaNormals", &BlendShape::deltaNormals);
    // Text name and member differ for the shapes: content says `blendShapes`, the class says
    // `shapes`.
    r.DataAsset<Mesh>("Mesh")
        .Field("vertices", &Mesh::vertices)
        .Field("normals", &Mesh::normals)
        .Field("uvs", &Mesh::uvs)
        .Field("colors", &Mesh::colors)
        .Field("triangles", &Mesh::triangles)
        .Field("subMeshes", &Mesh::subMeshes)
        .Field("blendShapes", &Mesh::shapes)
        .AfterRead([](Mesh& mesh) {
            // The bounds are not among the fields, so they are worked out once the arrays have
            // been read; without this step a mesh from a file would keep the bounds it was
            // constructed with.
            mesh.RecalculateBounds();
            return mesh.Validate();
        });
    // Only the description of an image is read: the pixel array has no field, so a texture from
    // content counts as having an image through `file` alone, and hasImage() is false while that
    // is empty.
    r.DataAsset<Texture>("Texture")
        .Field("width", &Texture::width)
        .Field("height", &Texture::height)
        .Field("file", &Texture::file)
        .Field("cube", &Texture::cube)
        .Field("repeat", &Texture::repeat)
        .AfterRead([](Texture& texture) -> std::string {
            // Zero passes, as in the default size of 0 × 0, while -1 × 64 is answered with the
            // message. An empty string means there is nothing to report.
            if (texture.width < 0 || texture.height < 0) return "a texture's size cannot be negative";
            return {};
        });
    // Here `keywords` fills `keywordSet` and `tags` fills `tagMap`; the other names match their
    // members.
    r.DataAsset<Material>("Material")
        .Field("shader", &Material::shader)
        .Field("renderQueue", &Material::renderQueue)
        .Field("floats", &Material::floats)
        .Field("colors", &Material::colors)
        .Field("textures", &Material::textures)
        .Field("keywords", &Material::keywordSet)
        .Field("tags", &Material::tagMap);

    // Components.
    r.Component<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("isMain", &Camera::isMain)
        .Field("backgroundColor", &Camera::backgroundColor);
    // Content picks a value by its text, so reordering the enumerators leaves existing content
    // valid.
    r.Enum<Light::Type>("LightType", {{"Directional", Light::Type::Directional}, {"Point", Light::Type::Point}});
    r.Component<Light>("Light")
        .Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("castShadows", &Light::castShadows);
    // Filling these fields does not yet put the settings to use: they join the scene's list in
    // OnEnable.
    r.Component<RenderSettings>("RenderSettings")
        .Field("fog", &RenderSettings::fog)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogStartDistance", &RenderSettings::fogStartDistance)
        .Field("fogEndDistance", &RenderSettings::fogEndDistance)
        .Field("skybox", &RenderSettings::skybox);
    // The copies made by material() and the registry slot have no field, as both belong to one
    // live renderer and mean nothing in content.
    r.Component<Renderer>("Renderer")
        .Field("sharedMaterials", &Renderer::sharedMaterials)
        .Field("castShadows", &Renderer::castShadows)
        .Field("receiveShadows", &Renderer::receiveShadows);
    // Naming the base spares the derived types from repeating the materials and shadow switches.
    r.Component<MeshRenderer>("MeshRenderer").Base<Renderer>().Field("mesh", &MeshRenderer::mesh);
    // Content sets `sharedMesh` directly, without SetMesh, so no weights are reserved at that
    // point. Each weight reads as 0 until the first valid SetBlendShapeWeight makes the room.
    r.Component<SkinnedMeshRenderer>("SkinnedMeshRenderer")
        .Base<Renderer>()
        .Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh);
    // `time` does double duty: it is the lifetime of a point and also decides how much room Awake
    // reserves.
    r.Component<TrailEmitter>("TrailEmitter")
        .Base<Renderer>()
        .Field("emitting", &TrailEmitter::emitting)
        .Field("time", &TrailEmitter::time)
        .Field("startWidth", &TrailEmitter::startWidth)
        .Field("endWidth", &TrailEmitter::endWidth)
        .Field("minVertexDistance", &TrailEmitter::minVertexDistance)
        .Field("startColor", &TrailEmitter::startColor)
        .Field("endColor", &TrailEmitter::endColor);
    r.Enum<ParticleEmitter::Shape>("ParticleShape", {{"Billboard", ParticleEmitter::Shape::Billboard},
                                                    {"Streak", ParticleEmitter::Shape::Streak},
                                                    {"Cube", ParticleEmitter::Shape::Cube}});
    r.Enum<ParticleEmitter::Blend>("ParticleBlend",
                                   {{"Alpha", ParticleEmitter::Blend::Alpha}, {"Additive", ParticleEmitter::Blend::Additive}});
    r.Component<ParticleEmitter>("ParticleEmitter")
        .Base<Renderer>()
        .Field("shape", &ParticleEmitter::shape)
        .Field("blend", &ParticleEmitter::blend)
        .Field("maxParticles", &ParticleEmitter::maxParticles)
        .Field("lifetimeMin", &ParticleEmitter::lifetimeMin)
        .Field("lifetimeMax", &ParticleEmitter::lifetimeMax)
        .Field("speedMin", &ParticleEmitter::speedMin)
        .Field("speedMax", &ParticleEmitter::speedMax)
        .Field("upward", &ParticleEmitter::upward)
        .Field("gravity", &ParticleEmitter::gravity)
        .Field("drag", &ParticleEmitter::drag)
        .Field("floorOffset", &ParticleEmitter::floorOffset)
        .Field("bounciness", &ParticleEmitter::bounciness)
        .Field("startSize", &ParticleEmitter::startSize)
        .Field("endSize", &ParticleEmitter::endSize)
        .Field("sizeJitter", &ParticleEmitter::sizeJitter)
        .Field("startColor", &ParticleEmitter::startColor)
        .Field("endColor", &ParticleEmitter::endColor)
        .Field("spinMax", &ParticleEmitter::spinMax)
        .Field("stretch", &ParticleEmitter::stretch)
        .Field("useUnscaledTime", &ParticleEmitter::useUnscaledTime)
        .Field("randomSeed", &ParticleEmitter::randomSeed);
    r.Component<CameraShake>("CameraShake")
        .Field("maxTilt", &CameraShake::maxTilt)
        .Field("maxOffset", &CameraShake::maxOffset)
        .Field("frequency", &CameraShake::frequency)
        .Field("decay", &CameraShake::decay);
    r.Enum<ModelShape>("ModelShape", {{"Box", ModelShape::Box},
                                      {"Cylinder", ModelShape::Cylinder},
                                      {"Disc", ModelShape::Disc},
                                      {"Ribbon", ModelShape::Ribbon}});
    // A part is a plain value inside a model's `parts`, not a component with its own enabling and
    // disabling. Its `shape` takes one of the four names registered just above.
    r.Record<ModelPart>("ModelPart")
        .Field("shape", &ModelPart::shape)
        .Field("centre", &ModelPart::centre)
        .Field("size", &ModelPart::size)
        .Field("rotation", &ModelPart::rotation)
        .Field("color", &ModelPart::color)
        .Field("segments", &ModelPart::segments)
        .Field("points", &ModelPart::points);
    r.Component<ProceduralModel>("ProceduralModel").Field("parts", &ProceduralModel::parts);
    // An outline has no Renderer base here, so it carries no materials or shadow switches, and
    // RenderRegistry keeps it in a separate list.
    r.Component<Outline>("Outline").Field("color", &Outline::color).Field("width", &Outline::width);
}

}  // namespace platform
