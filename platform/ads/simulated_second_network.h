// The second network, simulated: after Initialize, the placements load within settings.loadDelay
// (unscaled time) and stay ready while settings.fill is Fill; a show plays the AdOverlay's video
// and ends Finished, or Skipped when the player closes it early (a settings.skipShare of the
// shows, drawn from the engine's Random, are skipped by the simulated player). Showing while not
// ready ends Failed. Callbacks run on the main thread, at the frame's update step.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/second_network.h"
#include "platform/ads/simulated_ad_settings.h"
#include "platform/core/engine.h"

namespace squish {

class SimulatedSecondNetwork : public SecondNetworkClient {
public:
    static constexpr const char* kDefaultPlacement = "video";

    SimulatedSecondNetwork(Engine& engine, const SimulatedAdSettings& settings, AdOverlay& overlay);
    ~SimulatedSecondNetwork() override;

    void Initialize(std::string_view gameId, bool testMode) override;
    [[nodiscard]] bool isInitialized() const override { return initialized_; }
    [[nodiscard]] bool IsReady() const override { return ready_; }
    void Show() override;
    void Show(std::string_view placementId, ShowOptions options) override;

    // Main thread, once a frame: finishes the load that is due and delivers ended shows' results.
    void Step();
    [[nodiscard]] const std::string& gameId() const { return gameId_; }
    [[nodiscard]] bool testMode() const { return testMode_; }
    // The placements shown, in order (the default one as kDefaultPlacement).
    [[nodiscard]] const std::vector<std::string>& shownPlacements() const { return shown_; }

private:
    void StartLoad();

    Engine& engine_;
    const SimulatedAdSettings& settings_;
    AdOverlay& overlay_;
    std::string gameId_;
    bool testMode_ = false;
    bool initialized_ = false;
    bool loading_ = false;
    bool ready_ = false;
    float loadDueAt_ = 0.0f;  // s of unscaled time
    bool showing_ = false;    // a show of ours is on the overlay
    struct Result {
        std::function<void(ShowResult)> callback;
        ShowResult result;
    };
    std::vector<Result> results_;  // delivered at the next Step
    std::vector<Result> delivering_;
    std::vector<std::string> shown_;
};

}  // namespace squish
