#include "platform/ads/ad_networks.h"

namespace squish {

AdNetworks::AdNetworks() = default;

// The clients go before the overlay they draw on.
AdNetworks::~AdNetworks() {
    first_.reset();
    second_.reset();
    overlay_.reset();
}

void AdNetworks::Attached(Engine& engine) {
    overlay_ = std::make_unique<AdOverlay>(engine);
    auto first = std::make_unique<SimulatedFirstNetwork>(engine, settings, *overlay_);
    simulatedFirst_ = first.get();
    first_ = std::move(first);
    auto second = std::make_unique<SimulatedSecondNetwork>(engine, settings, *overlay_);
    simulatedSecond_ = second.get();
    second_ = std::move(second);
}

FirstNetworkClient& AdNetworks::firstNetwork() {
    assert(first_ && "AdNetworks is reached through engine.GetSystem<AdNetworks>(), which attaches it");
    return *first_;
}

SecondNetworkClient& AdNetworks::secondNetwork() {
    assert(second_ && "AdNetworks is reached through engine.GetSystem<AdNetworks>(), which attaches it");
    return *second_;
}

void AdNetworks::Install(std::unique_ptr<FirstNetworkClient> client) {
    simulatedFirst_ = nullptr;
    first_ = std::move(client);
}

void AdNetworks::Install(std::unique_ptr<SecondNetworkClient> client) {
    simulatedSecond_ = nullptr;
    second_ = std::move(client);
}

// Before anything of the frame runs: what the last frame handed over has been raised, so its
// handlers' posted calls all run at this frame's step for them.
void AdNetworks::PointerStep(Engine&) {
    if (simulatedFirst_) simulatedFirst_->Settle();
}

// The overlay first: a video that ends this frame queues its events for this frame's hand-over.
void AdNetworks::UpdateStep(Engine& engine) {
    if (overlay_) overlay_->Step(engine.time.unscaledTime);
    if (simulatedFirst_) simulatedFirst_->Step();
    if (simulatedSecond_) simulatedSecond_->Step();
}

// Last in the frame, so every event the frame queued goes in one hand-over.
void AdNetworks::EndOfFrameStep(Engine&) {
    if (simulatedFirst_) simulatedFirst_->HandOver();
}

}  // namespace squish
