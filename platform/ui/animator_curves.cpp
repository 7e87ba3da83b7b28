/*
 * Builds animator curves that drive interface properties. Each builder pairs a path and keys with
 * a small setter, and Custom packs them into a curve; the setter looks its component up on each
 * call and does nothing if the object lacks it.
 */
#include "platform/ui/animator_curves.h"

#include <utility>

#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace squish {

namespace {

// The setter is a plain function pointer, so the lambdas passed in cannot capture anything; what
// they need must come through their arguments.
AnimatorCurve Custom(std::string path, std::vector<AnimatorKey> keys, void (*set)(GameObject&, Vector3)) {
    AnimatorCurve curve;
    curve.path = std::move(path);
    curve.property = AnimatedProperty::Custom;
    curve.keys = std::move(keys);
    curve.apply = set;
    return curve;
}

}  // namespace

AnimatorCurve AnchoredPositionCurve(std::string path, std::vector<AnimatorKey> keys) {
    return Custom(std::move(path), std::move(keys), [](GameObject& o, Vector3 v) {
        if (auto* rect = o.GetComponent<RectTransform>()) rect->anchoredPosition = {v.x, v.y};
    });
}

AnimatorCurve SizeDeltaCurve(std::string path, std::vector<AnimatorKey> keys) {
    return Custom(std::move(path), std::move(keys), [](GameObject& o, Vector3 v) {
        if (auto* rect = o.GetComponent<RectTransform>()) rect->sizeDelta = {v.x, v.y};
    });
}

AnimatorCurve GroupAlphaCurve(std::string path, std::vector<AnimatorKey> keys) {
    return Custom(std::move(path), std::move(keys), [](GameObject& o, Vector3 v) {
        // A single-number property travels in the key's x; y and z are ignored.
        if (auto* group = o.GetComponent<CanvasGroup>()) group->alpha = v.x;
    });
}

AnimatorCurve GraphicAlphaCurve(std::string path, std::vector<AnimatorKey> keys) {
    return Custom(std::move(path), std::move(keys), [](GameObject& o, Vector3 v) {
        // Writes alpha alone, leaving the graphic's red, green and blue as they are.
        if (auto* graphic = o.GetComponent<Graphic>()) graphic->color.a = v.x;
    });
}

}  // namespace squish
