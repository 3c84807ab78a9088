/*
 * Turns a time into a pose: each curve finds its node by path, is evaluated at that time, and the
 * result is written to one property. The binary search relies on keys in time order, which
 * Validate checks.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>

#include "platform/core/Node.h"
#include "platform/math/Rotation.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace platform {

glm::vec3 AnimationClip::Curve::Evaluate(float time) const {
    if (keys.empty()) return glm::vec3(0);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than the time; the returns above ensure a key on either side. With
    // keys 0 at 0 s and 10 at 2 s, time 0.5 gives u = 0.25 and the value 2.5.
    const auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *after;
    const Key& a = *(after - 1);
    const float span = b.time - a.time;
    const float u = span > 0 ? (time - a.time) / span : 1.0f;
    return a.value + (b.value - a.value) * u;
}

void AnimationClip::Sample(Node& root, float time) const {
    for (const Curve& curve : curves) {
        Node* node = curve.path.empty() ? &root : root.Find(curve.path);
        if (!node || curve.keys.empty()) continue;
        const glm::vec3 v = curve.Evaluate(time);
        switch (curve.property) {
            case Property::Position: node->setLocalPosition(v); break;
            // Degrees are interpolated before conversion, so keys of 0 and 360 make a full turn.
            case Property::Rotation: node->setLocalRotation(QuaternionFromEuler(v)); break;
            case Property::Scale: node->setLocalScale(v); break;
            case Property::Alpha:
                if (auto* group = node->GetComponent<CanvasGroup>()) group->alpha = v.x;
                else if (auto* graphic = node->GetComponent<Graphic>()) graphic->setAlpha(v.x);
                break;
        }
    }
}

std::string AnimationClip::Validate() const {
    // Written as a negation so that NaN is refused too.
    if (!(length > 0)) return "a clip's length must be above 0";
    for (const Curve& curve : curves) {
        if (curve.keys.empty()) return "the curve of '" + curve.path + "' has no keys";
        // Equal times pass, which allows a sudden jump between two values.
        for (std::size_t i = 1; i < curve.keys.size(); ++i)
            if (curve.keys[i].time < curve.keys[i - 1].time)
                return "the keys of the curve of '" + curve.path + "' are not in time order";
    }
    return {};
}

}  // namespace platform
