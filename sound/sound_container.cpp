/*
 * Runs one list item: the mixer configures it, its button asks for a video, and Unlock hides the
 * button and stores the flag. The sound number comes from the item's place among its siblings, so
 * the item must already sit under the list parent when Configure runs.
 */
#include "sound/sound_container.h"

#include "ads/ad_manager.h"
#include "platform/analytics.h"
#include "platform/storage.h"

namespace squish {

namespace {
constexpr Operation kContainerOps[] = {SQUISH_OP(SoundContainer, Unlock), SQUISH_OP(SoundContainer, WatchVideo)};
}  // namespace

std::string SoundUnlockedKey(int soundNumber) { return "SOUNDUNLOCKED" + std::to_string(soundNumber); }

std::span<const Operation> SoundContainer::Operations() const { return kContainerOps; }

void SoundContainer::Configure(std::shared_ptr<Sprite> soundSprite, const std::string& soundName, bool requiresVIP) {
    if (soundSprite && soundImage) soundImage->sprite = std::move(soundSprite);
    if (soundNameText) soundNameText->text = soundName;
    // Each call adds another listener, so a second Configure would make one click ask twice.
    if (vipAccessButton) vipAccessButton->onClick.AddListener(OperationCall(*this, "WatchVideo"));
    if (!requiresVIP) Unlock();
}

void SoundContainer::Unlock() {
    if (vipAccessButton) vipAccessButton->gameObject().SetActive(false);
    const int n = childPosition() - 1;
    engine().prefs().SetInt(SoundUnlockedKey(n), 1);
    engine().GetSystem<Analytics>().LogEvent("Music_Unlocked_" + std::to_string(n));
}

void SoundContainer::WatchVideo() {
    const int p = childPosition();
    AdManager* manager = engine().FindObjectOfType<AdManager>();
    if (!manager) return;
    // The ad manager gets the raw child position, the event the sound number: child 3 passes 3 and
    // logs "Music_ShowVideo_2".
    manager->ShowRewardedVideo(p, AdManager::RewardType::Sound);
    engine().GetSystem<Analytics>().LogEvent("Music_ShowVideo_" + std::to_string(p - 1));
}

void SoundContainer::Start() { StartCoroutine(FitHeight()); }

Routine SoundContainer::FitHeight() {
    co_await NextFrame{};
    const Image* picture = gameObject().GetComponent<Image>();
    RectTransform* rect = gameObject().GetComponent<RectTransform>();
    if (!picture || !picture->sprite || !rect) co_return;
    const Rect bounds = picture->sprite->rect;
    if (bounds.width <= 0.0f) co_return;
    // Axis 1 is the height: a 200 x 100 sprite on an item 300 wide gives 150.
    rect->SetSizeWithCurrentAnchors(1, rect->rect().width * bounds.height / bounds.width);
}

}  // namespace squish
