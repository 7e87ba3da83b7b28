/*
 * Runs an endless coroutine, started on enable, that alternates two pictures with equal waits, so
 * a full cycle lasts twice onOffAfterTime.
 */
#include "shell/toggle_sprite.h"

#include "platform/audio.h"
#include "platform/ui.h"

namespace squish {

void Toggle_Sprite::OnEnable() {
    // Show indexes pictures 0 and 1 without a check of its own and relies on this one.
    if (spritesToToggle.size() < 2) {
        Log::Error("Toggle_Sprite on '" + gameObject().name + "' needs two pictures, has " +
                   std::to_string(spritesToToggle.size()));
        return;
    }
    // The draw overwrites onOffAfterTime, so both waits share it until the next enable.
    if (onOffRandomly) onOffAfterTime = engine().random.Range(minRange, maxRange);
    StartCoroutine(Blink());
}

Routine Toggle_Sprite::Blink() {
    for (;;) {
        co_await Seconds{onOffAfterTime};
        Show(1, true);
        co_await Seconds{onOffAfterTime};
        Show(0, false);
        if (AudioSource* sound = gameObject().GetComponent<AudioSource>()) sound->Play();
    }
}

void Toggle_Sprite::Show(int picture, bool choose) {
    // Looked up only for picture 1; picture 0 then goes to the same kind of component.
    if (choose) onSpriteRenderer_ = gameObject().GetComponent<SpriteRenderer>() != nullptr;
    const std::shared_ptr<Sprite>& sprite = spritesToToggle[static_cast<size_t>(picture)];
    if (onSpriteRenderer_) {
        if (auto* renderer = gameObject().GetComponent<SpriteRenderer>()) renderer->sprite = sprite;
    } else if (auto* image = gameObject().GetComponent<Image>()) {
        image->sprite = sprite;
    }
}

}  // namespace squish
