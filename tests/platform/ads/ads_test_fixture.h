// The fixture the ad networks' tests share: an engine with the simulated networks, frames of an
// eighth of a second (so the default 0.5 s load takes exactly four), and a recorder that hears
// each event on the thread that raised it and then, through Engine::Post, on the main thread,
// as the game's handlers do (at the start of the frame after the one that raised it).
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/ad_networks.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/harness.h"

namespace squish::test {

struct Heard {
    std::string what;
    std::thread::id thread;
    int frame = -1;  // the frame the posted call ran in
};

inline std::string Describe(const AdEventArgs&) { return ""; }
inline std::string Describe(const AdFailedToLoadEventArgs& a) { return ":" + a.message; }
inline std::string Describe(const Reward& r) { return ":" + r.type + "x" + std::to_string(static_cast<int>(r.amount)); }

class AdsTest : public EngineTest {
protected:
    static constexpr float kDt = 0.125f;

    AdNetworks& ads() { return engine->GetSystem<AdNetworks>(); }
    AdOverlay& overlay() { return ads().overlay(); }
    SimulatedFirstNetwork& first() { return *ads().simulatedFirst(); }
    void Frames(int n) { Step(n, kDt); }
    static int FramesFor(float seconds) { return static_cast<int>(seconds / kDt); }

    template <class Sender, class Arg>
    int Listen(AdEvent<Sender&, const Arg&>& event, std::string name) {
        // The engine by its address: the network thread may still raise while the fixture's engine
        // is being torn down (its owning pointer already reads null).
        Engine* e = engine.get();
        return event.Subscribe([this, e, name](Sender&, const Arg& arg) {
            std::string what = name + Describe(arg);
            {
                std::lock_guard lock(mutex_);
                raised_.push_back({what, std::this_thread::get_id(), -1});
            }
            e->Post([this, e, what] { handled.push_back({what, std::this_thread::get_id(), e->frameCount()}); });
        });
    }
    void ListenAll(InterstitialAd& ad, const std::string& name) {
        Listen(ad.onAdLoaded, name + ".loaded");
        Listen(ad.onAdFailedToLoad, name + ".failed");
        Listen(ad.onAdOpening, name + ".opening");
        Listen(ad.onAdClosed, name + ".closed");
        Listen(ad.onAdLeavingApplication, name + ".leaving");
    }
    void ListenAll(RewardBasedVideoAd& ad, const std::string& name) {
        Listen(ad.onAdLoaded, name + ".loaded");
        Listen(ad.onAdFailedToLoad, name + ".failed");
        Listen(ad.onAdOpening, name + ".opening");
        Listen(ad.onAdStarted, name + ".started");
        Listen(ad.onAdRewarded, name + ".rewarded");
        Listen(ad.onAdClosed, name + ".closed");
        Listen(ad.onAdLeavingApplication, name + ".leaving");
    }

    // Forgets what was heard so far (a fixture's set-up).
    void Forget() {
        std::lock_guard lock(mutex_);
        raised_.clear();
        handled.clear();
    }
    // What the game's posted calls heard, in order.
    [[nodiscard]] std::vector<std::string> Handled() const {
        std::vector<std::string> out;
        for (const Heard& h : handled) out.push_back(h.what);
        return out;
    }
    // Every event was raised on the network's own thread, and handled on the main thread.
    void ExpectThreads() {
        std::lock_guard lock(mutex_);
        ASSERT_EQ(raised_.size(), handled.size());
        std::thread::id network = first().networkThreadId();
        EXPECT_NE(network, std::thread::id());
        EXPECT_NE(network, std::this_thread::get_id());
        for (size_t i = 0; i < raised_.size(); ++i) {
            EXPECT_EQ(raised_[i].what, handled[i].what);
            EXPECT_EQ(raised_[i].thread, network) << raised_[i].what;
            EXPECT_EQ(handled[i].thread, std::this_thread::get_id()) << handled[i].what;
        }
    }
    static Rect ScreenRectOf(const Component& element) {
        return element.gameObject().GetComponent<RectTransform>()->ScreenRect();
    }
    void ClickOn(const Component& element) { ClickAt(ScreenRectOf(element)); }
    // Presses the interface at the centre of `rect` as a finger would (two frames).
    void ClickAt(const Rect& rect) {
        float x = rect.x + rect.width * 0.5f;
        float y = rect.y + rect.height * 0.5f;
        MouseDown(x, y);
        Step(1, kDt);
        MouseUp(x, y);
        Step(1, kDt);
    }

    std::vector<Heard> handled;  // main thread only

private:
    std::mutex mutex_;
    std::vector<Heard> raised_;  // written on the network thread
};

}  // namespace squish::test
