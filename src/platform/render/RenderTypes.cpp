#include "platform/render/RenderTypes.h"

#include "platform/content/TypeRegistry.h"
#include "platform/render/Outline.h"
#include "platform/render/TrailEmitter.h"

namespace platform {

void RegisterRenderTypes(TypeRegistry& registry) {
    registry.Component<Outline>("Outline").Field("color", &Outline::color).Field("width", &Outline::width);
    registry.Component<TrailEmitter>("TrailEmitter")
        .Field("emitting", &TrailEmitter::emitting)
        .Field("time", &TrailEmitter::time)
        .Field("startWidth", &TrailEmitter::startWidth)
        .Field("endWidth", &TrailEmitter::endWidth)
        .Field("minVertexDistance", &TrailEmitter::minVertexDistance)
        .Field("startColor", &TrailEmitter::startColor)
        .Field("endColor", &TrailEmitter::endColor);
}

}  // namespace platform
