// The first ad network's client: interstitials, banners and the process-wide rewarded video.
// An abstract face, so a real client can stand behind it; the default is SimulatedFirstNetwork.
// Every event is raised on the network's own thread, as a real client raises it: a handler that
// touches the game posts to the main thread (Engine::Post) and does its work there.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ads/ad_event.h"

namespace squish {

// What is asked for with each load. The game sends a new, empty request every time: no
// targeting, no extras.
struct AdRequest {
    class Builder {
    public:
        [[nodiscard]] AdRequest Build() const { return {}; }
    };
};

struct AdEventArgs {};
struct AdFailedToLoadEventArgs {
    std::string message;  // why: "No fill" when there was nothing to show, else the error
};
// What a rewarded video pays.
struct Reward {
    std::string type;
    double amount = 0.0;
};

// The network's smart-banner size: the full width of the screen, a height the network chooses.
enum class AdSize { SmartBanner };
enum class AdPosition { Bottom, Top };

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;

    AdEvent<InterstitialAd&, const AdEventArgs&> onAdLoaded;
    AdEvent<InterstitialAd&, const AdFailedToLoadEventArgs&> onAdFailedToLoad;
    AdEvent<InterstitialAd&, const AdEventArgs&> onAdOpening;
    AdEvent<InterstitialAd&, const AdEventArgs&> onAdClosed;
    AdEvent<InterstitialAd&, const AdEventArgs&> onAdLeavingApplication;  // the player clicked the ad

    virtual void LoadAd(const AdRequest& request) = 0;
    [[nodiscard]] virtual bool IsLoaded() const = 0;
    // Covers the screen with the loaded ad; does nothing when none is loaded.
    virtual void Show() = 0;
    // Releases the ad: no event is raised for it afterwards.
    virtual void Destroy() = 0;
};

class BannerView {
public:
    virtual ~BannerView() = default;

    AdEvent<BannerView&, const AdEventArgs&> onAdLoaded;
    AdEvent<BannerView&, const AdFailedToLoadEventArgs&> onAdFailedToLoad;

    // Loads and, as the network does, shows the banner once it has loaded (unless hidden).
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Removes the banner from the screen for good (also done when the view is deleted).
    virtual void Destroy() = 0;
};

// One per process (FirstNetworkClient::RewardBasedVideo()).
class RewardBasedVideoAd {
public:
    virtual ~RewardBasedVideoAd() = default;

    AdEvent<RewardBasedVideoAd&, const AdEventArgs&> onAdLoaded;
    AdEvent<RewardBasedVideoAd&, const AdFailedToLoadEventArgs&> onAdFailedToLoad;
    AdEvent<RewardBasedVideoAd&, const AdEventArgs&> onAdOpening;
    AdEvent<RewardBasedVideoAd&, const AdEventArgs&> onAdStarted;
    AdEvent<RewardBasedVideoAd&, const Reward&> onAdRewarded;
    AdEvent<RewardBasedVideoAd&, const AdEventArgs&> onAdClosed;
    AdEvent<RewardBasedVideoAd&, const AdEventArgs&> onAdLeavingApplication;

    virtual void LoadAd(const AdRequest& request, std::string_view adUnitId) = 0;
    [[nodiscard]] virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

class FirstNetworkClient {
public:
    virtual ~FirstNetworkClient() = default;

    virtual void Initialize(std::string_view appId) = 0;
    [[nodiscard]] virtual bool isInitialized() const = 0;
    [[nodiscard]] virtual std::unique_ptr<InterstitialAd> CreateInterstitial(std::string_view adUnitId) = 0;
    [[nodiscard]] virtual std::unique_ptr<BannerView> CreateBanner(std::string_view adUnitId, AdSize size,
                                                                   AdPosition position) = 0;
    [[nodiscard]] virtual RewardBasedVideoAd& RewardBasedVideo() = 0;
};

}  // namespace squish
