// Animator curves of interface values, for the states of an animator (render/animator.h) that
// slide panels, resize strips or fade groups: each makes a Custom curve that writes one value of
// the target's interface component. A target without that component is left as it is.
#pragma once

#include <string>
#include <vector>

#include "platform/render/animator.h"

namespace squish {

// RectTransform.anchoredPosition from the keys' (x, y), canvas units.
[[nodiscard]] AnimatorCurve AnchoredPositionCurve(std::string path, std::vector<AnimatorKey> keys);
// RectTransform.sizeDelta from the keys' (x, y), canvas units.
[[nodiscard]] AnimatorCurve SizeDeltaCurve(std::string path, std::vector<AnimatorKey> keys);
// CanvasGroup.alpha from the keys' x, 0..1.
[[nodiscard]] AnimatorCurve GroupAlphaCurve(std::string path, std::vector<AnimatorKey> keys);
// The alpha of the target's Graphic (image or text) colour from the keys' x, 0..1.
[[nodiscard]] AnimatorCurve GraphicAlphaCurve(std::string path, std::vector<AnimatorKey> keys);

}  // namespace squish
