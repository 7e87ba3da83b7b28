// The ambient sound mixer: one looping, silent source per clip, started at once, and one list
// item (sound_container.h) per clip whose slider sets that source's volume. Items are locked or
// unlocked from the stored flags "SOUNDUNLOCKED" + n each time the list is built; a paid
// rewarded video of the reward type Sound reaches the mixer through SoundUnlockReceiver.
//
// The names in sound/ (classes, fields, operations, stored keys and event texts) are the game's
// own and are kept as they are, including the "VIP" of the locked items.
//
// Layout of the list parent: child 0 is a fixed element (a heading); the item of sound n is
// child n + 1. Every source runs from start-up at volume 0, so the mix is set by volumes alone
// and no source is made, loaded or stopped while the player uses the list.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ads/sound_unlock_receiver.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace squish {

class AmbientManager : public SoundUnlockReceiver {
public:
    // ---- set in the scene, one entry per clip, in list order (sound n is clips[n])
    std::vector<std::shared_ptr<AudioClip>> clips;
    std::vector<std::string> clipsNames;                // at least as long as clips
    std::vector<std::shared_ptr<Sprite>> soundSprites;  // none: the template's picture stays
    // ---- built at start-up: sources[n] sits on the child "Source_" + n of this object
    std::vector<Ref<AudioSource>> sources;
    // ---- set in the scene
    Ref<RectTransform> soundsParentContent;  // the list parent; its first child is the fixed element
    Prefab soundContainerPrefab;             // makes one item; its root carries a SoundContainer
    // ---- built at start-up: the slider of the item of sound n
    std::vector<Ref<Slider>> volumeSliders;
    // ---- carried by the scene, consulted by no operation: every sound starts locked until its
    // flag is stored.
    std::vector<bool> requiresVIPAccess;
    Prefab soundSliderPrefab;

    // Starts the source of sound `sliderIndex` when it has stopped, then sets its volume to the
    // value of volumeSliders[sliderIndex].
    void ChangeVolume(int sliderIndex);
    // Starts the clearing routine: every frame all sliders above 0.01 lose 10 % of their value,
    // those at or below it go to 0; it ends on the frame after a pass that interpolated none.
    void ClearSounds();
    // Unlocks the item at child position `index` of the list parent (sound index - 1); a child
    // without an item, or no child there, does nothing.
    void UnlockSound(int index) override;
    // Unlocks every item under the list parent in child order, skipping the fixed element.
    void UnlockSounds();

    void Start() override;
    [[nodiscard]] std::span<const Operation> Operations() const override;

private:
    Routine Clearing();
};

}  // namespace squish
