// Procedural pictures of the jelly scene's controls: the toys of the bottom mode strip (soap
// bubbles, a bubble-wrap sheet) drawn in colour, and white symbols that images tint (full
// screen, settings gear, close cross, the strip's chevron). Each is `size` x `size` px,
// transparent around the drawing, anti-aliased, and the same call always gives the same pixels.
#pragma once

#include <memory>

#include "platform/render.h"

namespace squish {

[[nodiscard]] std::shared_ptr<Sprite> MakeSoapBubblesIcon(int size);
[[nodiscard]] std::shared_ptr<Sprite> MakeBubbleWrapIcon(int size);
[[nodiscard]] std::shared_ptr<Sprite> MakeFullscreenIcon(int size);  // four corner brackets
[[nodiscard]] std::shared_ptr<Sprite> MakeGearIcon(int size);
[[nodiscard]] std::shared_ptr<Sprite> MakeCrossIcon(int size);
[[nodiscard]] std::shared_ptr<Sprite> MakeChevronIcon(int size);  // pointing down

}  // namespace squish
