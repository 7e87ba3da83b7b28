// The house ad the simulated ad networks show: a picture of one of the toy's own slimes.
#pragma once

#include <memory>

#include "platform/engine.h"
#include "platform/render.h"

namespace squish {

// A `width` x `height` picture (16:9 at the default size): a soft backdrop and a glossy slime made
// with the body texture of predefined look `look`, lit from the upper left, with its shadow.
[[nodiscard]] std::shared_ptr<Texture2D> MakeHouseAdPicture(int look = 0, int width = 640, int height = 360);

// Gives the engine's simulated ad networks the house ad picture, made when the first full-screen
// ad shows (the program calls it at start).
void InstallHouseAd(Engine& engine);

}  // namespace squish
