// Ad network clients and an analytics logger that record what the ad manager asks of them, and
// let a test decide what is loaded and raise the first network's events on a thread of its own.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/engine.h"

namespace squish::test {

// What one interstitial or banner saw; it outlives its ad, so a test reads it after the release.
struct AdRecord {
    std::string unit;
    AdSize size = AdSize::SmartBanner;
    AdPosition position = AdPosition::Top;
    int loads = 0;
    int shows = 0;
    int hides = 0;
    bool loaded = false;     // what IsLoaded answers; a show takes it
    bool destroyed = false;  // Destroy() was called
    bool deleted = false;    // the object is gone
};

class FakeInterstitial final : public InterstitialAd {
public:
    explicit FakeInterstitial(std::shared_ptr<AdRecord> record) : record_(std::move(record)) {}
    ~FakeInterstitial() override { record_->deleted = true; }
    void LoadAd(const AdRequest&) override { ++record_->loads; }
    bool IsLoaded() const override { return record_->loaded; }
    void Show() override {
        ++record_->shows;
        record_->loaded = false;
    }
    void Destroy() override { record_->destroyed = true; }

private:
    std::shared_ptr<AdRecord> record_;
};

class FakeBanner final : public BannerView {
public:
    explicit FakeBanner(std::shared_ptr<AdRecord> record) : record_(std::move(record)) {}
    ~FakeBanner() override { record_->deleted = true; }
    void LoadAd(const AdRequest&) override { ++record_->loads; }
    void Show() override { ++record_->shows; }
    void Hide() override { ++record_->hides; }
    void Destroy() override { record_->destroyed = true; }

private:
    std::shared_ptr<AdRecord> record_;
};

class FakeRewardedVideo final : public RewardBasedVideoAd {
public:
    void LoadAd(const AdRequest&, std::string_view adUnitId) override { loadedUnits.emplace_back(adUnitId); }
    bool IsLoaded() const override { return loaded; }
    void Show() override {
        ++shows;
        loaded = false;
    }
    [[nodiscard]] int subscribed() const {
        return onAdLoaded.handlerCount() + onAdFailedToLoad.handlerCount() + onAdOpening.handlerCount() +
               onAdStarted.handlerCount() + onAdRewarded.handlerCount() + onAdClosed.handlerCount() +
               onAdLeavingApplication.handlerCount();
    }

    std::vector<std::string> loadedUnits;  // the unit of every load, in order
    bool loaded = false;
    int shows = 0;
};

class FakeFirstNetwork final : public FirstNetworkClient {
public:
    void Initialize(std::string_view id) override { appIds.emplace_back(id); }
    bool isInitialized() const override { return !appIds.empty(); }
    std::unique_ptr<InterstitialAd> CreateInterstitial(std::string_view adUnitId) override {
        interstitials.push_back(std::make_shared<AdRecord>(AdRecord{.unit = std::string(adUnitId)}));
        auto ad = std::make_unique<FakeInterstitial>(interstitials.back());
        lastInterstitial = ad.get();
        return ad;
    }
    std::unique_ptr<BannerView> CreateBanner(std::string_view adUnitId, AdSize size, AdPosition position) override {
        banners.push_back(
            std::make_shared<AdRecord>(AdRecord{.unit = std::string(adUnitId), .size = size, .position = position}));
        return std::make_unique<FakeBanner>(banners.back());
    }
    RewardBasedVideoAd& RewardBasedVideo() override { return video; }

    // Runs `raise` on a thread of the network's own and waits for it, as a real client's thread
    // raises its events; that thread's id is kept in `networkThread`.
    void OnNetworkThread(const std::function<void()>& raise) {
        std::thread thread([&] {
            networkThread = std::this_thread::get_id();
            raise();
        });
        thread.join();
    }

    std::vector<std::string> appIds;  // every Initialize, in order
    std::vector<std::shared_ptr<AdRecord>> interstitials;
    std::vector<std::shared_ptr<AdRecord>> banners;
    InterstitialAd* lastInterstitial = nullptr;  // valid while its record is not deleted
    FakeRewardedVideo video;
    std::thread::id networkThread;
};

class FakeSecondNetwork final : public SecondNetworkClient {
public:
    void Initialize(std::string_view id, bool test) override {
        gameIds.emplace_back(id);
        testModes.push_back(test);
    }
    bool isInitialized() const override { return !gameIds.empty(); }
    bool IsReady() const override { return ready; }
    void Show() override { ++defaultShows; }
    void Show(std::string_view placementId, ShowOptions options) override {
        placements.emplace_back(placementId);
        callbacks.push_back(std::move(options.resultCallback));
    }
    // Ends the show made last with `result`, on the main thread, as the network does.
    void Finish(ShowResult result) {
        auto callback = std::move(callbacks.back());
        callbacks.pop_back();
        if (callback) callback(result);
    }

    std::vector<std::string> gameIds;
    std::vector<bool> testModes;
    bool ready = false;
    int defaultShows = 0;
    std::vector<std::string> placements;  // every named show, in order
    std::vector<std::function<void(ShowResult)>> callbacks;
};

class FakeAnalytics final : public AnalyticsLogger {
public:
    bool IsInitialized() const override { return true; }
    void Initialize(const AnalyticsSettings&, std::function<void()>, std::function<void(bool)>) override {}
    void ActivateApp() override {}
    void LogEvent(std::string_view name) override { events.emplace_back(name); }

    std::vector<std::string> events;
};

// Puts the three fakes in the engine's place for the networks and the analytics logger.
struct FakeAds {
    explicit FakeAds(Engine& engine) {
        auto firstClient = std::make_unique<FakeFirstNetwork>();
        auto secondClient = std::make_unique<FakeSecondNetwork>();
        auto logger = std::make_unique<FakeAnalytics>();
        first = firstClient.get();
        second = secondClient.get();
        analytics = logger.get();
        engine.GetSystem<AdNetworks>().Install(std::move(firstClient));
        engine.GetSystem<AdNetworks>().Install(std::move(secondClient));
        engine.GetSystem<Analytics>().Install(std::move(logger));
    }
    FakeFirstNetwork* first;
    FakeSecondNetwork* second;
    FakeAnalytics* analytics;
};

}  // namespace squish::test
