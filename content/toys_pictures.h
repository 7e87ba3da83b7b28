// Procedural pictures of the two bubble toys: the bubble-wrap sheet with its intact and popped
// bubbles, the iridescent soap bubble, the droplets of its burst, the foam under the finger and
// the marbled soap. Each call makes a new picture; the same call always gives the same pixels.
#pragma once

#include <memory>

#include "platform/render.h"

namespace squish {

// A glossy, clear plastic dome seen from above, with its rim, a window highlight and a soft
// shadow: an intact bubble of the wrap. `diameter` px, pixels per unit = diameter (1 unit wide).
[[nodiscard]] std::shared_ptr<Sprite> MakeWrapBubbleSprite(int diameter);
// The same bubble popped: a flat, crinkled film with a torn rim and no shine. Same size.
[[nodiscard]] std::shared_ptr<Sprite> MakePoppedWrapBubbleSprite(int diameter);
// The sheet behind the bubbles: a sheen of clear blue plastic with soft folds at its edges,
// `width` x `height` px, pixels per unit `pixelsPerUnit`.
[[nodiscard]] std::shared_ptr<Sprite> MakeWrapSheetSprite(int width, int height, float pixelsPerUnit);
// A soap bubble: a thin film whose colours run round its rim (clear in the middle), with a
// window highlight and a smaller one opposite. `diameter` px, 1 unit wide.
[[nodiscard]] std::shared_ptr<Sprite> MakeSoapBubbleSprite(int diameter);
// A round, soft-edged white droplet with a bright core (burst particles, tinted per particle).
[[nodiscard]] std::shared_ptr<Texture2D> MakeDropletTexture(int size);
// A small foam bubble: a white ring with a clear middle and a glint (the soap foam particles).
[[nodiscard]] std::shared_ptr<Texture2D> MakeFoamTexture(int size);
// Pastel marbled soap, tiling (the soap bar's body texture).
[[nodiscard]] std::shared_ptr<Texture2D> MakeSoapTexture(int size);

}  // namespace squish
