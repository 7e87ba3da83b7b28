#include "platform/ads/simulated_first_network.h"

namespace squish {

class SimulatedAd {
public:
    virtual ~SimulatedAd() = default;
};

namespace {

class StubInterstitial : public InterstitialAd {
public:
    void LoadAd(const AdRequest&) override {}
    bool IsLoaded() const override { return false; }
    void Show() override {}
    void Destroy() override {}
};

class StubBanner : public BannerView {
public:
    void LoadAd(const AdRequest&) override {}
    void Show() override {}
    void Hide() override {}
    void Destroy() override {}
};

class StubRewarded : public RewardBasedVideoAd, public SimulatedAd {
public:
    void LoadAd(const AdRequest&, std::string_view) override {}
    bool IsLoaded() const override { return false; }
    void Show() override {}
};

}  // namespace

SimulatedFirstNetwork::SimulatedFirstNetwork(Engine& engine, const SimulatedAdSettings& settings, AdOverlay& overlay)
    : engine_(engine), settings_(settings), overlay_(overlay) {}
SimulatedFirstNetwork::~SimulatedFirstNetwork() = default;

void SimulatedFirstNetwork::Initialize(std::string_view appId) {
    appId_ = appId;
    initialized_ = true;
}
std::unique_ptr<InterstitialAd> SimulatedFirstNetwork::CreateInterstitial(std::string_view) {
    return std::make_unique<StubInterstitial>();
}
std::unique_ptr<BannerView> SimulatedFirstNetwork::CreateBanner(std::string_view, AdSize, AdPosition) {
    return std::make_unique<StubBanner>();
}
RewardBasedVideoAd& SimulatedFirstNetwork::RewardBasedVideo() {
    if (!rewardedVideo_) rewardedVideo_ = std::make_unique<StubRewarded>();
    return dynamic_cast<StubRewarded&>(*rewardedVideo_);
}
void SimulatedFirstNetwork::Step() {}
void SimulatedFirstNetwork::Queue(const SimulatedAd*, std::function<void()>) {}
void SimulatedFirstNetwork::Cancel(const SimulatedAd*) {}
void SimulatedFirstNetwork::Join(SimulatedAd&) {}
void SimulatedFirstNetwork::Leave(const SimulatedAd&) {}

}  // namespace squish
