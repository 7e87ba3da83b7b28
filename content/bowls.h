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

// The picture of a predefined slime that shows body texture `texture` in the play scene
// (ContentAssets::PredefinedSlimeTexture(texture), the slime's slimeTexture): the skin's own
// colours, so an untinted bowl shows what the play scene shows. Made once per texture and process.
[[nodiscard]] std::shared_ptr<Texture2D> PredefinedBowlPicture(int texture);
// The picture of designed slimes with body texture `entry` of the play scene's designed list
// (ContentAssets::DesignedSlimeTexture(entry)), light enough to take the slime's colour as tint.
// Made once per entry and process.
[[nodiscard]] std::shared_ptr<Texture2D> DesignedBowlPicture(int entry);
// The dome shaded from any body texture and environment, transparent outside the dome. `hue` is
// the share of the texture's own colour kept (0: grey, 1: all of it); the rest goes to grey so
// that the bowl's tint gives the colour.
[[nodiscard]] std::shared_ptr<Texture2D> MakeBowlSlimePicture(const Texture2D& body, const Cubemap& environment,
                                                              float hue = 0.3f);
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
