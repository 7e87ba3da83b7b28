#include "platform/ads/simulated_second_network.h"

#include <utility>

namespace squish {

SimulatedSecondNetwork::SimulatedSecondNetwork(Engine& engine, const SimulatedAdSettings& settings, AdOverlay& overlay)
    : engine_(engine), settings_(settings), overlay_(overlay) {}

SimulatedSecondNetwork::~SimulatedSecondNetwork() {
    if (showing_) overlay_.Dismiss();
}

void SimulatedSecondNetwork::Initialize(std::string_view gameId, bool testMode) {
    gameId_ = gameId;
    testMode_ = testMode;
    if (initialized_) return;
    initialized_ = true;
    StartLoad();
}

void SimulatedSecondNetwork::StartLoad() {
    loading_ = true;
    loadDueAt_ = engine_.time.unscaledTime + settings_.loadDelay;
}

void SimulatedSecondNetwork::Show() { Show(kDefaultPlacement, {}); }

void SimulatedSecondNetwork::Show(std::string_view placementId, ShowOptions options) {
    shown_.emplace_back(placementId);
    if (!ready_ || showing_ || overlay_.fullScreenShown()) {
        results_.push_back({std::move(options.resultCallback), ShowResult::Failed});
        return;
    }
    // One draw per show, skipped or not, so the engine's Random advances the same way in a replay.
    float roll = engine_.random.value();
    bool playerSkips = settings_.skipShare >= 1.0f || roll < settings_.skipShare;
    std::function<void(ShowResult)> callback = std::move(options.resultCallback);
    bool shown = overlay_.ShowVideo(playerSkips, [this, callback](bool finished) {
        showing_ = false;
        results_.push_back({callback, finished ? ShowResult::Finished : ShowResult::Skipped});
        StartLoad();  // the next ad of the placement
    });
    if (!shown) return;
    showing_ = true;
    ready_ = false;
}

void SimulatedSecondNetwork::Step() {
    if (loading_ && engine_.time.unscaledTime >= loadDueAt_) {
        ready_ = settings_.fill == AdFill::Fill;
        if (ready_)
            loading_ = false;
        else
            StartLoad();  // nothing to show, or an error: the network asks again after the delay
    }
    if (results_.empty()) return;
    delivering_.swap(results_);  // a callback may show again: its result waits for the next step
    for (Result& r : delivering_)
        if (r.callback) r.callback(r.result);
    delivering_.clear();
}

}  // namespace squish
