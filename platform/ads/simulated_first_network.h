// The first network, simulated: loads finish after settings.loadDelay (unscaled time, counted on
// the main thread at the frame's update step) with the result settings.fill says; shows go
// through the AdOverlay. Events are queued on the main thread as they come due and handed to the
// network thread at the end of the frame (HandOver), which raises them while the main thread goes
// on; the next frame settles first (Settle), so what the handlers post runs at that frame's step
// for posted calls, on every run alike.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/first_network.h"
#include "platform/ads/network_thread.h"
#include "platform/ads/simulated_ad_settings.h"
#include "platform/core/engine.h"

namespace squish {

class SimulatedAd;  // one interstitial, banner or the rewarded video (simulated_first_network.cpp)

class SimulatedFirstNetwork : public FirstNetworkClient {
public:
    static constexpr const char* kRewardType = "coins";
    static constexpr double kRewardAmount = 1.0;

    SimulatedFirstNetwork(Engine& engine, const SimulatedAdSettings& settings, AdOverlay& overlay);
    ~SimulatedFirstNetwork() override;

    void Initialize(std::string_view appId) override;
    [[nodiscard]] bool isInitialized() const override { return initialized_; }
    [[nodiscard]] std::unique_ptr<InterstitialAd> CreateInterstitial(std::string_view adUnitId) override;
    [[nodiscard]] std::unique_ptr<BannerView> CreateBanner(std::string_view adUnitId, AdSize size,
                                                           AdPosition position) override;
    [[nodiscard]] RewardBasedVideoAd& RewardBasedVideo() override;

    // Main thread, once a frame, at the update step: finishes the loads that are due.
    void Step();
    // Main thread, at the end of the frame: has the network thread raise the events queued since
    // the last hand-over, and returns without waiting for it.
    void HandOver();
    // Main thread, at the start of a frame and before an ad goes away: returns once the events
    // handed over have been raised (at once unless the thread has not run since the hand-over).
    void Settle() { thread_.Settle(); }
    [[nodiscard]] std::thread::id networkThreadId() const { return thread_.id(); }
    [[nodiscard]] const std::string& appId() const { return appId_; }

    // ---- used by the simulated ads
    [[nodiscard]] Engine& engine() const { return engine_; }
    [[nodiscard]] const SimulatedAdSettings& settings() const { return settings_; }
    [[nodiscard]] AdOverlay& overlay() const { return overlay_; }
    // Queues `raise` for the next hand-over; Cancel drops what `owner` queued.
    void Queue(const SimulatedAd* owner, std::function<void()> raise);
    void Cancel(const SimulatedAd* owner);
    void Join(SimulatedAd& ad);
    void Leave(const SimulatedAd& ad);
    // Shared with the ads the game holds: reads as none once this network is gone (a real client
    // installed in its place), so an ad that outlives it does nothing.
    [[nodiscard]] const std::shared_ptr<SimulatedFirstNetwork*>& link() const { return link_; }

private:
    struct Queued {
        const SimulatedAd* owner;
        std::function<void()> raise;
    };

    Engine& engine_;
    const SimulatedAdSettings& settings_;
    AdOverlay& overlay_;
    std::string appId_;
    bool initialized_ = false;
    std::vector<SimulatedAd*> ads_;  // every live ad, the rewarded video first once made
    std::unique_ptr<SimulatedAd> rewardedVideo_;
    std::vector<Queued> queued_;
    std::vector<std::function<void()>> batch_;  // filled at each hand-over; swaps storage with the thread's
    std::shared_ptr<SimulatedFirstNetwork*> link_;
    NetworkThread thread_;
};

}  // namespace squish
