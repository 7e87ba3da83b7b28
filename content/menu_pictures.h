// Procedural pictures of the menus: the mascot slime (eyes open and shut, for its blink), the
// splash's loading flip-book, the sound button's two faces, and one picture per game of the
// catalogue.
#pragma once

#include <memory>
#include <vector>

#include "platform/render.h"

namespace squish {

// A glossy pink slime with a face, `width` px wide (height 0.8 of it), pivot at its bottom centre.
[[nodiscard]] std::shared_ptr<Sprite> MakeMascotSprite(int width, bool eyesOpen);
// `frames` pictures of a ring of dots whose bright dot steps round by one each picture.
[[nodiscard]] std::vector<std::shared_ptr<Sprite>> MakeLoadingFrames(int size, int frames);
// A round button face with a speaker, with sound waves when `on`, a cross when off.
[[nodiscard]] std::shared_ptr<Sprite> MakeSoundButtonSprite(int size, bool on);
// The play button's face: a warm pill, a little lighter when `bright` (its glow).
[[nodiscard]] std::shared_ptr<Sprite> MakePlayButtonSprite(int width, int height, bool bright);
// The picture of catalogue game `game` (1 ... 10), 320 x 200 px with rounded corners.
[[nodiscard]] std::shared_ptr<Sprite> MakeGamePicture(int game);

}  // namespace squish
