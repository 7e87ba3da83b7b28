/*
 * Plays an ad network without one: ads time their loads, go up on the overlay and report what
 * happens as events. Step walks the joined ads on the main thread and finishes the loads that are
 * due; the ads answer by queueing calls tagged with their owner. HandOver drops the tags and
 * passes the calls to the network thread, which raises them in queue order. Ads reach the network
 * through a shared link that turns null when the network goes, so they check it before use.
 */
#include "platform/ads/simulated_first_network.h"

#include <algorithm>
#include <utility>

namespace squish {

// =============================================================================================
// What every simulated ad shares: its load, timed on the main thread
// =============================================================================================

class SimulatedAd {
public:
    explicit SimulatedAd(SimulatedFirstNetwork& network) : link_(network.link()) { network.Join(*this); }
    // Runs before the ad interface base is destroyed, since SimulatedAd is the later base of each
    // ad; the event members that a raising call uses therefore still exist while Settle waits.
    // Cancel then drops the calls not yet handed over, which hold this ad's pointer.
    virtual ~SimulatedAd() {
        if (SimulatedFirstNetwork* n = network()) {
            n->Settle();  // the events handed over may still be raising on the network thread
            n->Cancel(this);
            n->Leave(*this);
        }
    }
    SimulatedAd(const SimulatedAd&) = delete;
    SimulatedAd& operator=(const SimulatedAd&) = delete;

    // Main thread, once a frame, before the hand-over: a load that is due gives its result.
    void StepLoad(float now) {
        if (state_ != State::Loading || now < loadDueAt_) return;
        SimulatedFirstNetwork& n = *network();
        // The fill is read when the load comes due, not when it was requested, so a change in
        // between decides the result.
        switch (n.settings().fill) {
            case AdFill::Fill:
                state_ = State::Loaded;
                Loaded();
                break;
            case AdFill::Empty:
                state_ = State::Idle;
                FailedToLoad("No fill");
                break;
            case AdFill::Fail:
                state_ = State::Idle;
                FailedToLoad("Internal error: the simulated network was told to fail");
                break;
        }
    }

protected:
    enum class State { Idle, Loading, Loaded, Showing, Destroyed };

    [[nodiscard]] SimulatedFirstNetwork* network() const { return *link_; }
    // A new load replaces what was loaded; one in progress or an ad on the screen is left alone.
    void StartLoad() {
        SimulatedFirstNetwork* n = network();
        if (!n || state_ == State::Loading || state_ == State::Showing || state_ == State::Destroyed) return;
        state_ = State::Loading;
        // With a delay of 0.5, a load requested at 10.0 finishes at the first Step whose time is
        // 10.5 or more.
        loadDueAt_ = n->engine().time.unscaledTime + n->settings().loadDelay;
    }
    void Queue(std::function<void()> raise) {
        if (SimulatedFirstNetwork* n = network()) n->Queue(this, std::move(raise));
    }
    virtual void Loaded() = 0;
    // The message is kept as a bare pointer until the network thread raises the event, so it must
    // outlive the call; StepLoad passes string literals.
    virtual void FailedToLoad(const char* message) = 0;

    State state_ = State::Idle;

private:
    std::shared_ptr<SimulatedFirstNetwork*> link_;
    float loadDueAt_ = 0.0f;  // s of unscaled time
};

namespace {

// =============================================================================================
// The three kinds of ad
// =============================================================================================

class SimulatedInterstitial : public InterstitialAd, public SimulatedAd {
public:
    using SimulatedAd::SimulatedAd;
    ~SimulatedInterstitial() override { Destroy(); }

    void LoadAd(const AdRequest&) override { StartLoad(); }
    [[nodiscard]] bool IsLoaded() const override { return state_ == State::Loaded; }
    void Show() override {
        SimulatedFirstNetwork* n = network();
        if (!n || state_ != State::Loaded) return;
        // The close callback must come after ShowInterstitial has returned: run inside it, its
        // Idle would be overwritten by Showing below, and the closed event would be queued ahead
        // of the opening one.
        bool shown =
            n->overlay().ShowInterstitial([this] { Queue([this] { onAdLeavingApplication.Raise(*this, {}); }); },
                                          [this] {
                                              // A shown ad is used up, so Show does nothing more
                                              // until another load succeeds.
                                              state_ = State::Idle;
                                              Queue([this] { onAdClosed.Raise(*this, {}); });
                                          });
        if (!shown) return;  // another full-screen ad is up: this one stays loaded
        state_ = State::Showing;
        Queue([this] { onAdOpening.Raise(*this, {}); });
    }
    // Runs again from the destructor after an explicit call; by then the state is Destroyed, so
    // Dismiss cannot hit an ad that another owner has put up since. The state is set last, and
    // from then on StartLoad and Show refuse.
    void Destroy() override {
        SimulatedFirstNetwork* n = network();
        if (n && state_ == State::Showing) n->overlay().Dismiss();
        if (n) n->Cancel(this);
        state_ = State::Destroyed;
    }

private:
    void Loaded() override {
        Queue([this] { onAdLoaded.Raise(*this, {}); });
    }
    void FailedToLoad(const char* message) override {
        Queue([this, message] { onAdFailedToLoad.Raise(*this, {message}); });
    }
};

// Never enters Showing: a banner on the screen stays Loaded, and hidden_ carries the game's wish
// apart from the load state.
class SimulatedBanner : public BannerView, public SimulatedAd {
public:
    using SimulatedAd::SimulatedAd;
    ~SimulatedBanner() override { Destroy(); }

    void LoadAd(const AdRequest&) override {
        if (state_ == State::Loaded) state_ = State::Idle;  // a banner reloads in place
        StartLoad();
    }
    void Show() override {
        // Before the load has finished only the flag changes, and Loaded puts the banner up when
        // the result arrives.
        hidden_ = false;
        if (SimulatedFirstNetwork* n = network(); n && state_ == State::Loaded) n->overlay().ShowBanner();
    }
    void Hide() override {
        hidden_ = true;
        if (SimulatedFirstNetwork* n = network(); n && state_ == State::Loaded) n->overlay().HideBanner();
    }
    void Destroy() override {
        SimulatedFirstNetwork* n = network();
        if (n && state_ == State::Loaded) n->overlay().HideBanner();
        if (n) n->Cancel(this);
        state_ = State::Destroyed;
    }

private:
    void Loaded() override {
        if (!hidden_) network()->overlay().ShowBanner();
        Queue([this] { onAdLoaded.Raise(*this, {}); });
    }
    void FailedToLoad(const char* message) override {
        Queue([this, message] { onAdFailedToLoad.Raise(*this, {message}); });
    }

    bool hidden_ = false;
};

class SimulatedRewardBasedVideo : public RewardBasedVideoAd, public SimulatedAd {
public:
    using SimulatedAd::SimulatedAd;
    ~SimulatedRewardBasedVideo() override {
        if (SimulatedFirstNetwork* n = network(); n && state_ == State::Showing) n->overlay().Dismiss();
    }

    void LoadAd(const AdRequest&, std::string_view adUnitId) override {
        adUnitId_ = adUnitId;
        StartLoad();
    }
    [[nodiscard]] bool IsLoaded() const override { return state_ == State::Loaded; }
    void Show() override {
        SimulatedFirstNetwork* n = network();
        if (!n || state_ != State::Loaded) return;
        // One draw per show, skipped or not, so the engine's Random advances the same way in a replay.
        float roll = n->engine().random.value();
        float share = n->settings().skipShare;
        // A share of 0.25 skips on a roll of 0.2 but not on 0.25. A share of 1 is tested apart, so
        // it skips whatever the roll is.
        bool playerSkips = share >= 1.0f || roll < share;
        // A refused show leaves the video loaded, but its random draw has been spent.
        if (!n->overlay().ShowVideo(playerSkips, [this](bool finished) { Ended(finished); })) return;
        state_ = State::Showing;
        Queue([this] { onAdOpening.Raise(*this, {}); });
        Queue([this] { onAdStarted.Raise(*this, {}); });
    }

private:
    void Ended(bool finished) {
        state_ = State::Idle;
        // The reward is queued ahead of the close, so handlers hear it first; a skipped video
        // gives the close alone.
        if (finished)
            Queue([this] {
                onAdRewarded.Raise(*this,
                                   Reward{SimulatedFirstNetwork::kRewardType, SimulatedFirstNetwork::kRewardAmount});
            });
        Queue([this] { onAdClosed.Raise(*this, {}); });
    }
    void Loaded() override {
        Queue([this] { onAdLoaded.Raise(*this, {}); });
    }
    void FailedToLoad(const char* message) override {
        Queue([this, message] { onAdFailedToLoad.Raise(*this, {message}); });
    }

    std::string adUnitId_;
};

}  // namespace

// =============================================================================================
// The network
// =============================================================================================

SimulatedFirstNetwork::SimulatedFirstNetwork(Engine& engine, const SimulatedAdSettings& settings, AdOverlay& overlay)
    : engine_(engine), settings_(settings), overlay_(overlay), link_(std::make_shared<SimulatedFirstNetwork*>(this)) {}

SimulatedFirstNetwork::~SimulatedFirstNetwork() {
    // Must precede clearing the link: the video's destructors use it to dismiss a running show,
    // settle the thread and leave the list.
    rewardedVideo_.reset();
    *link_ = nullptr;  // the game's interstitials and banners may outlive the network
}

void SimulatedFirstNetwork::Initialize(std::string_view appId) {
    appId_ = appId;
    initialized_ = true;
}

std::unique_ptr<InterstitialAd> SimulatedFirstNetwork::CreateInterstitial(std::string_view) {
    return std::make_unique<SimulatedInterstitial>(*this);
}

std::unique_ptr<BannerView> SimulatedFirstNetwork::CreateBanner(std::string_view, AdSize, AdPosition) {
    // One size (full width, kBannerHeight) and one place (the bottom) are simulated.
    return std::make_unique<SimulatedBanner>(*this);
}

// Made on first use and owned by the network, so the reference lasts only as long as the network
// does. The pointer is held as SimulatedAd, which is no RewardBasedVideoAd, hence the cast down to
// the concrete class.
RewardBasedVideoAd& SimulatedFirstNetwork::RewardBasedVideo() {
    if (!rewardedVideo_) rewardedVideo_ = std::make_unique<SimulatedRewardBasedVideo>(*this);
    return static_cast<SimulatedRewardBasedVideo&>(*rewardedVideo_);
}

void SimulatedFirstNetwork::Join(SimulatedAd& ad) { ads_.push_back(&ad); }

void SimulatedFirstNetwork::Leave(const SimulatedAd& ad) { std::erase(ads_, &ad); }

// The queue has no lock, so it belongs to the main thread; a handler running on the network thread
// must post back before it calls an ad.
void SimulatedFirstNetwork::Queue(const SimulatedAd* owner, std::function<void()> raise) {
    queued_.push_back({owner, std::move(raise)});
}

// Reaches only calls still waiting here. Those in a handed batch carry no owner any more, which is
// why an ad's destructor settles as well.
void SimulatedFirstNetwork::Cancel(const SimulatedAd* owner) {
    std::erase_if(queued_, [owner](const Queued& q) { return q.owner == owner; });
}

void SimulatedFirstNetwork::Step() {
    float now = engine_.time.unscaledTime;
    // Results are queued rather than raised here, so no event handler can add or remove an ad
    // during the walk.
    for (SimulatedAd* ad : ads_) ad->StepLoad(now);
}

void SimulatedFirstNetwork::HandOver() {
    // A frame without events neither starts the thread nor waits for an earlier batch.
    if (queued_.empty()) return;
    for (Queued& q : queued_) batch_.push_back(std::move(q.raise));
    queued_.clear();
    // The batch comes back empty, so the next hand-over can append to it without clearing it.
    thread_.Hand(batch_);
}

}  // namespace squish
