// A flip-book of loading images: shows loadingSprites[0], [1], ... [length - 1], [0], ... on
// `loadingImage`, one change each time `timer` (frame time x speed) reaches spriteChanrgeTime; a
// remainder of the timer is dropped at each change.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace squish {

class LoadingScreen : public Component {
public:
    float speed = 1.0f;                                   // how fast the timer runs
    float spriteChanrgeTime = 0.1f;                       // timer value of a change: s per image at speed 1
    std::vector<std::shared_ptr<Sprite>> loadingSprites;  // in order; at least one
    Ref<Image> loadingImage;                              // shows them
    int length = 0;                                       // number of images, taken at start
    int count = 0;                                        // index of the next image
    float timer = 0.0f;

    // An empty list (nothing to show) or no image logs one line and leaves the flip-book still.
    void Start() override;
    void Update() override;
};

}  // namespace squish
