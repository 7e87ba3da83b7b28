/*
 * Steps through the images in Update using the length that Start took, so the list must not shrink
 * afterwards.
 */
#include "shell/loading_screen.h"

namespace squish {

void LoadingScreen::Start() {
    length = static_cast<int>(loadingSprites.size());
    count = 0;
    timer = 0.0f;
    if (length == 0 || !loadingImage)
        Log::Error("LoadingScreen on '" + gameObject().name + "' has " +
                   (length == 0 ? "no loading images" : "no image to show them on") + ": it stays still");
}

void LoadingScreen::Update() {
    if (length == 0 || !loadingImage) return;
    timer += engine().time.deltaTime * speed;
    if (timer < spriteChanrgeTime) return;
    timer = 0.0f;
    // The wrap comes before the read, so count may rest at length: three images give 0, 1, 2, 3,
    // then image 0 again.
    if (count >= length) count = 0;
    loadingImage->sprite = loadingSprites[static_cast<size_t>(count)];
    ++count;
}

}  // namespace squish
