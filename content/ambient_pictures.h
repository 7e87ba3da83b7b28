// Pictures of the ambient sounds for the mixer's list, painted procedurally: a small scene per
// sound (rain from a grey sky, waves under a pale sky, a fire in the dark, ...) in soft colours,
// with rounded corners, kAmbientPictureWidth x kAmbientPictureHeight px, pivot in the centre.
#pragma once

#include <memory>

#include "content/ambient_sounds.h"
#include "platform/render.h"

namespace squish {

inline constexpr int kAmbientPictureWidth = 256;   // px
inline constexpr int kAmbientPictureHeight = 136;  // px

[[nodiscard]] std::shared_ptr<Sprite> MakeAmbientPicture(AmbientSound sound);
// A white padlock on transparent, `size` px square: the sign on a locked item.
[[nodiscard]] std::shared_ptr<Sprite> MakeLockSprite(int size);

}  // namespace squish
