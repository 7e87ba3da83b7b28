// The collection's bowl pictures. A bowl is drawn in layers that share one square frame: the
// back of a glass bowl, the slime (a soft dome shaded from a slime look's body texture and
// reflection environment, kept light so that the bowl's Image tints it with the slime's colour),
// the decoration lying on the dome, and the bowl's front glass over the slime's lower part.
#pragma once

#include <memory>

#include "content/textures.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace squish {

inline constexpr int kBowlPicturePixels = 256;  // every layer is this square

// The slime of look `look` (ContentAssets::BodyTexture(look) under Studio(look)), light enough
// to take any tint, transparent outside the dome. Made once per look and process.
[[nodiscard]] std::shared_ptr<Texture2D> MakeBowlSlimePicture(int look);
// The same dome shaded from any body texture and environment.
[[nodiscard]] std::shared_ptr<Texture2D> MakeBowlSlimePicture(const Texture2D& body, const Cubemap& environment);
// Decoration `pattern` lying on the dome, transparent elsewhere. Made once per pattern.
[[nodiscard]] std::shared_ptr<Texture2D> MakeBowlDecorationPicture(DecorationPattern pattern);
// Whether the pixel (x, y) of the frame lies on the slime's dome.
[[nodiscard]] bool BowlDomeCovers(int x, int y);

// The glass bowl behind and in front of the slime (shared, made once).
[[nodiscard]] std::shared_ptr<Sprite> BowlBackSprite();
[[nodiscard]] std::shared_ptr<Sprite> BowlFrontSprite();
// A gold coin, `size` px square (the price on a lock, the coin balance).
[[nodiscard]] std::shared_ptr<Sprite> MakeCoinSprite(int size);

// The reflection `environment` shows in `direction` (world, need not be unit), bilinear within
// the face it falls on; the inverse of CubemapTexelDirection.
[[nodiscard]] Color SampleEnvironment(const Cubemap& environment, Vector3 direction);

}  // namespace squish
