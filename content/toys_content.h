// The two bubble toys of the jelly-slime scene, ready for the play controller to show and hide:
// the soap bubbles (an emitter over a bar of soap that foams under the finger) and the bubble-wrap
// sheet with its refill button. Each builder fits its toy to the view of the scene's main camera
// at depth 0 (the camera must exist when it runs; without one the toy keeps unit scale at the
// origin). Call them from a scene builder, inside its creation batch.
#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

namespace squish {

// The soap-bubble toy; returns its root.
GameObject& BuildSoapBubblesToy(Engine& engine, Canvas& canvas);

struct BubbleWrapToy {
    GameObject* root = nullptr;         // the sheet and its bubbles
    GameObject* resetButton = nullptr;  // on `canvas`: refills the sheet
};
BubbleWrapToy BuildBubbleWrapToy(Engine& engine, Canvas& canvas);

// Sizes of the toys in their own units (their roots' frames), which the fitting maps onto the view.
inline constexpr float kToyHalfWidth = 5.0f;
inline constexpr float kToyHalfHeight = 3.0f;

}  // namespace squish
