/*
 * Handles the two answers to a video offer: one asks an AdManager for the video, the other
 * declines, and both close the panel. The reward is not handled here; AdManager::GrantReward loads
 * the scene once the video has been earned.
 */
#include "ads/create_slime_button_watch_rewarded_video.h"

#include "ads/ad_manager.h"
#include "platform/analytics.h"

namespace squish {

namespace {
constexpr Operation kPromptOps[] = {SQUISH_OP(CreateSlimeButtonWatchRewardedVideo, UnlockButton),
                                    SQUISH_OP(CreateSlimeButtonWatchRewardedVideo, CancelButton)};
}  // namespace

std::span<const Operation> CreateSlimeButtonWatchRewardedVideo::Operations() const { return kPromptOps; }

void CreateSlimeButtonWatchRewardedVideo::HidePanel() {
    if (CreateSlimePanel) CreateSlimePanel->SetActive(false);
}

void CreateSlimeButtonWatchRewardedVideo::UnlockButton() {
    if (AdManager* manager = engine().FindObjectOfType<AdManager>()) {
        // The index 0 is only a filler, as GrantReward does not read it for this reward type.
        manager->ShowRewardedVideo(0, AdManager::RewardType::CreateSlimeFunction);
        engine().GetSystem<Analytics>().LogEvent("CreateSlime_Unlock");
    }
    HidePanel();
}

void CreateSlimeButtonWatchRewardedVideo::CancelButton() {
    HidePanel();
    engine().GetSystem<Analytics>().LogEvent("CreateSlime_Cancel");
}

}  // namespace squish
