// The ad manager: the one component through which the game shows advertising. It drives the two
// ad network clients of platform/ads.h side by side; the second network stands in for the first
// whenever the first has nothing loaded. Screens call four things: IncreaseCounter (one step
// toward an interstitial), ShowRewardedVideo / ShowRewardedVideoForUIScene (a rewarded video,
// and the grant of the reward it pays, carried out here by reward type), and ShowBanner /
// HideBanner. Every scene that shows ads carries its own manager; screens reach it through a
// reference set in the scene or by looking up the one in the loaded scenes (none: they do
// nothing). Nothing of it is stored: a new manager (a new scene) counts from 0 again.
//
// Threads. The first network raises its events on a thread of its own. Each subscription hands
// the event to the main thread (Engine::Post) with a Ref to this manager, so the handler runs on
// the main thread, and not at all once the manager is gone. The rewarded-video object is the
// network's, one for the process: a manager subscribes to it at start-up and unsubscribes when it
// is destroyed, so only the manager of the current scene handles its events, once each. The
// manager's interstitial and banner are its own and are released with it.
//
// Loads. The interstitial loads at start-up and again as soon as a shown one is closed; a failed
// load is tried again after kFirstRetryDelay, doubling up to kMaxRetryDelay (game time; with no
// network an immediate retry would spin), and the delay starts over after a load succeeds. The
// rewarded video loads at start-up and after each close; a failed load is not retried, and until
// the next close or start-up the second network serves every rewarded request.
//
// Names: the classes, fields, operations and handlers of ads/ are the game's own and are kept as
// the game names them, misspellings included (ClickedDetactorAds, TragetObject,
// SendMessageToTraget, EnableAllButons, WatchVideo::initialCamerPosition).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/ads.h"
#include "platform/engine.h"

namespace squish {

class AdManager : public Component {
public:
    enum class TargetPlatform : std::int32_t { Android = 0, IOS = 1 };
    enum class AdNetwork : std::int32_t { AdMob = 0, VantorAds = 1 };
    enum class RewardType : std::int32_t { Sound = 0, Slime = 1, CreateSlimeFunction = 2, UIScene = 3 };

    // The first network's published test units, used instead of the configured ones in test mode.
    static constexpr std::string_view kTestInterstitialId = "ca-app-pub-3940256099942544/1033173712";
    static constexpr std::string_view kTestBannerId = "ca-app-pub-3940256099942544/6300978111";
    static constexpr std::string_view kTestRewardedId = "ca-app-pub-3940256099942544/5224354917";
    // The second network's placement for rewarded videos (both platforms).
    static constexpr std::string_view kRewardedVideoPlacement = "rewardedVideo";
    static constexpr float kFirstRetryDelay = 1.0f;  // s of game time after the first failed interstitial load
    static constexpr float kMaxRetryDelay = 60.0f;   // s; the delay doubles up to this

    // ---- settings, set in the scene (zero or empty until then: the game gives them no defaults)
    TargetPlatform targetPlatform = TargetPlatform::Android;  // not consulted: Android ids serve everywhere
    AdNetwork adNetwork = AdNetwork::AdMob;                   // not consulted: both networks are always used
    bool testMode = false;                   // test units at the first network, test mode at the second
    std::int32_t interstitialFrequency = 0;  // IncreaseCounter calls per interstitial attempt; <= 1: every call
    bool enableBanner = false;               // not consulted: the banner is always requested
    std::string appId;                       // the first network's application id
    std::string interstitialId;              // the first network's ad units
    std::string bannerId;
    std::string rewardedId;
    std::string iOS_appID;  // the other platform's ids; not consulted
    std::string iOS_interstitialID;
    std::string iOS_bannerID;
    std::string iOS_rewardedId;

    // ---- the first network's ads
    std::unique_ptr<InterstitialAd> interstitial;    // made by RequestInterstitial; this manager's own
    std::unique_ptr<BannerView> bannerView;          // made by RequestBanner; this manager's own
    RewardBasedVideoAd* rewardBasedVideo = nullptr;  // the network's process-wide object, from start-up

    // ---- the second network, written at start-up
    std::string androidGameID;  // = configuredAndroidGameID
    std::string iosGameID;      // = configuredIosGameID; not consulted
    std::string androidRewardedVideoID;
    std::string iosRewardedVideoID;  // not consulted

    // ---- working state
    std::int32_t counter = 0;                           // interstitial steps since the last attempt
    RewardType rewardTypeToUnlock = RewardType::Sound;  // reward of the video requested last
    std::int32_t indexToUnlock = 0;                     // index of the last ShowRewardedVideo
    Ref<GameObject> picSpriteObject;                    // overlay of the last ShowRewardedVideoForUIScene

    // ---- settings of this build: the second network's two 7-digit game ids, copied at start-up
    std::string configuredAndroidGameID;
    std::string configuredIosGameID;

    // Initialises both networks, requests the interstitial and the banner, subscribes to the
    // rewarded-video object and requests a video.
    void Start() override;
    // Unsubscribes from the rewarded-video object; releases the interstitial and the banner.
    void OnDestroy() override;

    // One step; on every interstitialFrequency-th step, the first network's interstitial if it is
    // loaded, else the second network's default placement if it is ready, else nothing. The count
    // restarts at 0 after every attempt, shown or not.
    void IncreaseCounter();
    void ShowInterstitial();  // the interstitial, if loaded
    // Remember the reward (and index, or overlay), then the first network's video if one is
    // loaded (event "ShowReward_GG"), else the second network's rewarded placement, without
    // asking whether it is ready (event "ShowReward_Vantor"). The request made last wins.
    void ShowRewardedVideo(int index, RewardType rewardType);
    void ShowRewardedVideoForUIScene(RewardType rewardType, GameObject* picSprite);
    void ShowAdmobRewardedVideo();  // the first network's video, if loaded
    void ShowBanner();
    void HideBanner();
    void RequestInterstitial();  // a new interstitial for the unit, subscribed and loading
    void RequestBanner();        // a smart banner at the bottom, loading, shown at once
    void RequestRewardBasedVideo();
    // The second network's result: Finished grants, Failed and Skipped write a log line.
    void HandleShowResult(ShowResult result);

    // ---- the first network's events, on the main thread
    void HandleOnAdLoaded(InterstitialAd& sender, const AdEventArgs& args);
    void HandleOnAdFailedToLoad(InterstitialAd& sender, const AdFailedToLoadEventArgs& args);
    void HandleOnAdOpened(InterstitialAd& sender, const AdEventArgs& args);
    void HandleOnAdClosed(InterstitialAd& sender, const AdEventArgs& args);
    void HandleOnAdLeavingApplication(InterstitialAd& sender, const AdEventArgs& args);
    void HandleRewardBasedVideoLoaded(RewardBasedVideoAd& sender, const AdEventArgs& args);
    void HandleRewardBasedVideoFailedToLoad(RewardBasedVideoAd& sender, const AdFailedToLoadEventArgs& args);
    void HandleRewardBasedVideoOpened(RewardBasedVideoAd& sender, const AdEventArgs& args);
    void HandleRewardBasedVideoStarted(RewardBasedVideoAd& sender, const AdEventArgs& args);
    void HandleRewardBasedVideoRewarded(RewardBasedVideoAd& sender, const Reward& args);
    void HandleRewardBasedVideoClosed(RewardBasedVideoAd& sender, const AdEventArgs& args);
    void HandleRewardBasedVideoLeftApplication(RewardBasedVideoAd& sender, const AdEventArgs& args);

    // Loads the interstitial again; the delayed call behind the retry of a failed load.
    void RetryInterstitialLoad();
    // s until the next retry of a failed interstitial load.
    [[nodiscard]] float interstitialRetryDelay() const { return retryDelay_; }

    [[nodiscard]] std::span<const Operation> Operations() const override;

private:
    enum class PaidBy { FirstNetwork, SecondNetwork };
    void GrantReward(PaidBy paidBy);
    void ShowRewarded();
    void ReleaseInterstitial();
    void LogEvent(std::string_view name);
    [[nodiscard]] AdNetworks& Networks() const;
    // A subscription that hands the event to the main thread and runs `handler` there while this
    // manager lives (and, for an interstitial's events, while that interstitial is the current one).
    template <class Sender, class Args>
    auto OnMainThread(void (AdManager::*handler)(Sender&, const Args&), int interstitialGeneration = -1);

    int rewardedSubscriptions_[7] = {};  // ids at the rewarded-video object; 0: none
    int interstitialGeneration_ = 0;     // which interstitial's events still count
    float retryDelay_ = kFirstRetryDelay;
};

}  // namespace squish
