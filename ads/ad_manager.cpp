/*
 * Loads and shows ads from two networks and pays out the rewards. Start initialises both clients,
 * requests each ad and subscribes to the rewarded video; from then on the first network's events
 * come back through OnMainThread to the Handle methods, which reload, retry or grant. A rewarded
 * request first stores what is to be unlocked, then shows a video; when either network reports it
 * as earned, GrantReward reads those stored fields. OnDestroy undoes the subscriptions and
 * releases the manager's own ads.
 */
#include "ads/ad_manager.h"

#include <algorithm>

#include "ads/sound_unlock_receiver.h"
#include "platform/analytics.h"

namespace squish {

namespace {
constexpr Operation kAdManagerOps[] = {
    SQUISH_OP(AdManager, IncreaseCounter),
    SQUISH_OP(AdManager, ShowInterstitial),
    SQUISH_OP(AdManager, ShowAdmobRewardedVideo),
    SQUISH_OP(AdManager, ShowBanner),
    SQUISH_OP(AdManager, HideBanner),
    SQUISH_OP(AdManager, RequestInterstitial),
    SQUISH_OP(AdManager, RequestBanner),
    SQUISH_OP(AdManager, RequestRewardBasedVideo),
    SQUISH_OP(AdManager, RetryInterstitialLoad),
};

AdRequest NewRequest() { return AdRequest::Builder().Build(); }
}  // namespace

std::span<const Operation> AdManager::Operations() const { return kAdManagerOps; }

AdNetworks& AdManager::Networks() const { return engine().GetSystem<AdNetworks>(); }

void AdManager::LogEvent(std::string_view name) { engine().GetSystem<Analytics>().LogEvent(name); }

// Wraps a handler in two nested callables. The outer one runs wherever the event is raised and
// does nothing but post; the inner one runs in the posted call, checks that the manager and the ad
// still count, and only then calls the handler.
template <class Sender, class Args>
auto AdManager::OnMainThread(void (AdManager::*handler)(Sender&, const Args&), int interstitialGeneration) {
    // Made here, on the main thread; the network thread only copies it, and it is read on the
    // main thread inside the posted call.
    Ref<AdManager> self(this);
    // The engine pointer is taken now because the outer callable must not reach through `self`:
    // the manager may be gone by the time an event is raised.
    Engine* mainThread = &engine();
    return [self, mainThread, handler, interstitialGeneration](Sender& sender, const Args& args) {
        // The arguments are copied, since the reference need not outlive the event. The sender
        // travels as a bare pointer and is dereferenced only after the checks below.
        mainThread->Post([self, handler, interstitialGeneration, sender = &sender, args] {
            AdManager* manager = self.get();
            if (!manager) return;
            // Drops events of a replaced interstitial before its sender pointer is used. A handler
            // subscribed with generation 1 is ignored once ReleaseInterstitial has raised the
            // count to 2. The default of -1, used for the rewarded video, skips this test.
            if (interstitialGeneration >= 0 && interstitialGeneration != manager->interstitialGeneration_) return;
            (manager->*handler)(*sender, args);
        });
    };
}

// ---- start-up and end -------------------------------------------------------------------------

void AdManager::Start() {
    // These copies come first because the second network is initialised from androidGameID just
    // below.
    androidGameID = configuredAndroidGameID;
    iosGameID = configuredIosGameID;
    androidRewardedVideoID = std::string(kRewardedVideoPlacement);
    iosRewardedVideoID = std::string(kRewardedVideoPlacement);

    AdNetworks& networks = Networks();
    networks.firstNetwork().Initialize(appId);
    networks.secondNetwork().Initialize(androidGameID, testMode);

    RequestInterstitial();
    RequestBanner();

    rewardBasedVideo = &networks.firstNetwork().RewardBasedVideo();
    RewardBasedVideoAd& video = *rewardBasedVideo;
    // Each slot number belongs to one event, and OnDestroy unsubscribes by the same numbers; a
    // change to the order here has to be made there too.
    rewardedSubscriptions_[0] = video.onAdLoaded.Subscribe(OnMainThread(&AdManager::HandleRewardBasedVideoLoaded));
    rewardedSubscriptions_[1] =
        video.onAdFailedToLoad.Subscribe(OnMainThread(&AdManager::HandleRewardBasedVideoFailedToLoad));
    rewardedSubscriptions_[2] = video.onAdOpening.Subscribe(OnMainThread(&AdManager::HandleRewardBasedVideoOpened));
    rewardedSubscriptions_[3] = video.onAdStarted.Subscribe(OnMainThread(&AdManager::HandleRewardBasedVideoStarted));
    rewardedSubscriptions_[4] = video.onAdRewarded.Subscribe(OnMainThread(&AdManager::HandleRewardBasedVideoRewarded));
    rewardedSubscriptions_[5] = video.onAdClosed.Subscribe(OnMainThread(&AdManager::HandleRewardBasedVideoClosed));
    rewardedSubscriptions_[6] =
        video.onAdLeavingApplication.Subscribe(OnMainThread(&AdManager::HandleRewardBasedVideoLeftApplication));

    // Requested after the subscriptions, so the outcome of this first load already reaches the
    // handlers.
    RequestRewardBasedVideo();
}

void AdManager::OnDestroy() {
    // Null when Start has not run, in which case there is nothing to unsubscribe. Clearing the
    // pointer and the ids at the end makes a repeated call skip this block.
    if (rewardBasedVideo) {
        RewardBasedVideoAd& video = *rewardBasedVideo;
        video.onAdLoaded.Unsubscribe(rewardedSubscriptions_[0]);
        video.onAdFailedToLoad.Unsubscribe(rewardedSubscriptions_[1]);
        video.onAdOpening.Unsubscribe(rewardedSubscriptions_[2]);
        video.onAdStarted.Unsubscribe(rewardedSubscriptions_[3]);
        video.onAdRewarded.Unsubscribe(rewardedSubscriptions_[4]);
        video.onAdClosed.Unsubscribe(rewardedSubscriptions_[5]);
        video.onAdLeavingApplication.Unsubscribe(rewardedSubscriptions_[6]);
        std::fill(std::begin(rewardedSubscriptions_), std::end(rewardedSubscriptions_), 0);
        rewardBasedVideo = nullptr;
    }
    ReleaseInterstitial();
    if (bannerView) {
        bannerView->Destroy();
        bannerView.reset();
    }
}

void AdManager::ReleaseInterstitial() {
    // Raised even when there is no interstitial, so the first RequestInterstitial already works
    // with generation 1.
    ++interstitialGeneration_;  // events of the old one, already posted, are dropped
    if (interstitial) {
        interstitial->Destroy();
        interstitial.reset();
    }
}

// ---- requests ---------------------------------------------------------------------------------

void AdManager::RequestInterstitial() {
    const std::string_view unit = testMode ? kTestInterstitialId : std::string_view(interstitialId);
    ReleaseInterstitial();
    interstitial = Networks().firstNetwork().CreateInterstitial(unit);
    InterstitialAd& ad = *interstitial;
    // Read after ReleaseInterstitial, which raises the count. Taken earlier, it would hold the old
    // number and every event of the new ad would be dropped.
    const int generation = interstitialGeneration_;
    ad.onAdLoaded.Subscribe(OnMainThread(&AdManager::HandleOnAdLoaded, generation));
    ad.onAdFailedToLoad.Subscribe(OnMainThread(&AdManager::HandleOnAdFailedToLoad, generation));
    ad.onAdOpening.Subscribe(OnMainThread(&AdManager::HandleOnAdOpened, generation));
    ad.onAdClosed.Subscribe(OnMainThread(&AdManager::HandleOnAdClosed, generation));
    ad.onAdLeavingApplication.Subscribe(OnMainThread(&AdManager::HandleOnAdLeavingApplication, generation));
    // Loading starts last, so neither success nor failure can arrive before its handler is
    // subscribed.
    ad.LoadAd(NewRequest());
}

void AdManager::RequestBanner() {
    const std::string_view unit = testMode ? kTestBannerId : std::string_view(bannerId);
    if (bannerView) bannerView->Destroy();
    bannerView = Networks().firstNetwork().CreateBanner(unit, AdSize::SmartBanner, AdPosition::Bottom);
    bannerView->LoadAd(NewRequest());
    bannerView->Show();
}

void AdManager::RequestRewardBasedVideo() {
    const std::string_view unit = testMode ? kTestRewardedId : std::string_view(rewardedId);
    // Before Start has set the pointer, the network is asked directly; it is the same object that
    // Start stores.
    RewardBasedVideoAd& video = rewardBasedVideo ? *rewardBasedVideo : Networks().firstNetwork().RewardBasedVideo();
    video.LoadAd(NewRequest(), unit);
}

void AdManager::RetryInterstitialLoad() {
    // Loads into the existing object, so its subscriptions and generation stay valid and a further
    // failure schedules the next retry.
    if (interstitial) interstitial->LoadAd(NewRequest());
}

// ---- interstitials and the banner -------------------------------------------------------------

void AdManager::IncreaseCounter() {
    ++counter;
    // With a frequency of 3, the first two calls stop here at 1 and 2; the third reaches 3, makes
    // the attempt and resets the count. With 0, the first call already passes, as 1 is not below
    // 0.
    if (counter < interstitialFrequency) return;
    SecondNetworkClient& second = Networks().secondNetwork();
    if (interstitial && interstitial->IsLoaded())
        interstitial->Show();
    else if (second.IsReady())
        second.Show();
    counter = 0;
}

void AdManager::ShowInterstitial() {
    if (interstitial && interstitial->IsLoaded()) interstitial->Show();
}

void AdManager::ShowBanner() {
    if (bannerView) bannerView->Show();
}

void AdManager::HideBanner() {
    if (bannerView) bannerView->Hide();
}

// ---- rewarded videos --------------------------------------------------------------------------

void AdManager::ShowRewardedVideo(int index, RewardType rewardType) {
    // Stored before the video is shown, because the reward arrives later in a callback that
    // carries neither the type nor the index.
    rewardTypeToUnlock = rewardType;
    indexToUnlock = index;
    ShowRewarded();
}

void AdManager::ShowRewardedVideoForUIScene(RewardType rewardType, GameObject* picSprite) {
    rewardTypeToUnlock = rewardType;
    // indexToUnlock keeps its earlier value here; GrantReward reads it only for the Sound type.
    picSpriteObject = picSprite;
    ShowRewarded();
}

void AdManager::ShowRewarded() {
    // The check picks the network. ShowAdmobRewardedVideo repeats it because it can also be run on
    // its own as an operation.
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) {
        ShowAdmobRewardedVideo();
        LogEvent("ShowReward_GG");
        return;
    }
    // The result may come after this manager is destroyed; the Ref then yields null and the result
    // is dropped.
    Ref<AdManager> self(this);
    Networks().secondNetwork().Show(androidRewardedVideoID, ShowOptions{[self](ShowResult result) {
                                        if (AdManager* manager = self.get()) manager->HandleShowResult(result);
                                    }});
    // Records the request, whatever result the callback reports.
    LogEvent("ShowReward_Vantor");
}

void AdManager::ShowAdmobRewardedVideo() {
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) rewardBasedVideo->Show();
}

void AdManager::HandleShowResult(ShowResult result) {
    switch (result) {
        case ShowResult::Finished: GrantReward(PaidBy::SecondNetwork); break;
        case ShowResult::Skipped: Log::Info("<color=yellow>The ad was skipped before reaching the end.</color>"); break;
        case ShowResult::Failed: Log::Error("<color=red>The ad failed to be shown.</color>"); break;
    }
}

// Both networks end here. The reward follows from the fields stored by the last request; `paidBy`
// affects only the event name logged for a sound.
void AdManager::GrantReward(PaidBy paidBy) {
    switch (rewardTypeToUnlock) {
        case RewardType::UIScene:
            // The overlay belongs to the scene and may be gone by the time the video ends; then
            // nothing is hidden.
            if (picSpriteObject) picSpriteObject->SetActive(false);
            break;
        case RewardType::CreateSlimeFunction:
            engine().LoadScene("CreateSlime");
            LogEvent("ShowRewardSuccess_CreateSlime");
            break;
        case RewardType::Sound:
            if (SoundUnlockReceiver* mixer = engine().FindObjectOfType<SoundUnlockReceiver>()) {
                mixer->UnlockSound(indexToUnlock);
                LogEvent(paidBy == PaidBy::FirstNetwork ? "ShowRewardSuccess_GG" : "ShowRewardSuccess_Vantor");
            }
            break;
        case RewardType::Slime: break;
    }
}

// ---- the first network's events ---------------------------------------------------------------

void AdManager::HandleOnAdLoaded(InterstitialAd&, const AdEventArgs&) { retryDelay_ = kFirstRetryDelay; }

void AdManager::HandleOnAdFailedToLoad(InterstitialAd&, const AdFailedToLoadEventArgs&) {
    // One retry is pending at a time: a failure reported meanwhile neither adds a call nor doubles
    // the delay. The operation is named by string here and in Invoke, so a rename must cover both
    // and the operation table.
    if (IsInvoking("RetryInterstitialLoad")) return;
    Invoke("RetryInterstitialLoad", retryDelay_);
    // Doubled after use, so successive failures wait 1, 2, 4, 8, 16 and 32 s; the next value would
    // be 64 and is capped at 60, where it stays until a load succeeds.
    retryDelay_ = std::min(retryDelay_ * 2.0f, kMaxRetryDelay);
}

void AdManager::HandleOnAdOpened(InterstitialAd&, const AdEventArgs&) {}

// The generation check has already passed, so the sender is the current interstitial; it is
// reloaded in place with its subscriptions.
void AdManager::HandleOnAdClosed(InterstitialAd& sender, const AdEventArgs&) { sender.LoadAd(NewRequest()); }

void AdManager::HandleOnAdLeavingApplication(InterstitialAd&, const AdEventArgs&) {}

void AdManager::HandleRewardBasedVideoLoaded(RewardBasedVideoAd&, const AdEventArgs&) {}

void AdManager::HandleRewardBasedVideoFailedToLoad(RewardBasedVideoAd&, const AdFailedToLoadEventArgs&) {}

void AdManager::HandleRewardBasedVideoOpened(RewardBasedVideoAd&, const AdEventArgs&) {}

void AdManager::HandleRewardBasedVideoStarted(RewardBasedVideoAd&, const AdEventArgs&) {}

// The network's own reward data is ignored; what is granted depends on the stored request alone.
void AdManager::HandleRewardBasedVideoRewarded(RewardBasedVideoAd&, const Reward&) {
    GrantReward(PaidBy::FirstNetwork);
}

void AdManager::HandleRewardBasedVideoClosed(RewardBasedVideoAd&, const AdEventArgs&) { RequestRewardBasedVideo(); }

void AdManager::HandleRewardBasedVideoLeftApplication(RewardBasedVideoAd&, const AdEventArgs&) {}

}  // namespace squish
