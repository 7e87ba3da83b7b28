// Procedural pictures for the interface and effects: soft-edged white shapes that images and
// sprite renderers tint, and the soft shadow under a slime.
#pragma once

#include <memory>

#include "platform/render.h"

namespace squish {

// A white rounded rectangle of `width` x `height` px with corner `radius` px and a one-pixel
// anti-aliased edge (pixels per unit 100, pivot in the centre).
[[nodiscard]] std::shared_ptr<Sprite> MakeRoundedRectSprite(int width, int height, int radius);
// A white disc of `diameter` px, anti-aliased.
[[nodiscard]] std::shared_ptr<Sprite> MakeCircleSprite(int diameter);
// A disc with a soft glossy look: white with a faint ring and a highlight (slider handles).
[[nodiscard]] std::shared_ptr<Sprite> MakeKnobSprite(int diameter);
// A speaker symbol, white on transparent (the volume slider's icon).
[[nodiscard]] std::shared_ptr<Sprite> MakeSpeakerSprite(int size);
// Black with a soft radial alpha falloff: the contact shadow under a slime.
[[nodiscard]] std::shared_ptr<Texture2D> MakeSoftShadowTexture(int size);

}  // namespace squish
