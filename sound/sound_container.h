// One item of the ambient sound list: the sound's picture, name and volume slider and, while the
// sound is locked, an access button over the item that asks for a rewarded video.
//
// Numbering: an item's sound number n is its child position under the list parent minus 1 (the
// list's first child is a fixed element that is not a sound). The item reads its position each
// time it needs n and keeps no number of its own.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace squish {

// Stored flag of sound n: the integer preference "SOUNDUNLOCKED" + n, 1 when unlocked.
[[nodiscard]] std::string SoundUnlockedKey(int soundNumber);

class SoundContainer : public Component {
public:
    // ---- parts of the item template
    Ref<Image> soundImage;        // the sound's picture
    Ref<Slider> volumeSlider;     // the sound's volume; the mixer listens to it
    Ref<Text> soundNameText;      // the sound's display name
    Ref<Button> vipAccessButton;  // covers the item while the sound is locked

    // Called once by the mixer right after the item is made. No `soundSprite` keeps the
    // template's picture; `requiresVIP` false unlocks at once (storing the flag again).
    void Configure(std::shared_ptr<Sprite> soundSprite, const std::string& soundName, bool requiresVIP);
    // Hides the access button, stores the flag "SOUNDUNLOCKED" + n as 1, logs "Music_Unlocked_" + n.
    void Unlock();
    // The access button's action: asks the ad manager in the loaded scenes for a rewarded video
    // for this item's child position and logs "Music_ShowVideo_" + n; nothing without a manager.
    void WatchVideo();

    // Starts the height routine: one frame later (when the list's layout has set the item's
    // width) the item's height follows the aspect of the sprite on its own object.
    void Start() override;
    [[nodiscard]] std::span<const Operation> Operations() const override;

private:
    Routine FitHeight();
    [[nodiscard]] int childPosition() const { return transform().GetSiblingIndex(); }
};

}  // namespace squish
