// The engine's holder of the two ad network clients, reached as engine.GetSystem<AdNetworks>().
// It starts with the simulated networks (no network is ever contacted); a real client can take a
// network's place with Install(). Its update step (after every component's Update) lets the
// simulations deliver the events that are due. The second network's handlers run there; the
// first network's are raised on its own thread after the frame, so what they post to the main
// thread runs at step 7 of the next frame (a frame later, never a frame that waits).
#pragma once

#include <memory>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/first_network.h"
#include "platform/ads/second_network.h"
#include "platform/ads/simulated_ad_settings.h"
#include "platform/ads/simulated_first_network.h"
#include "platform/ads/simulated_second_network.h"
#include "platform/core/engine.h"

namespace squish {

class AdNetworks : public EngineSystem {
public:
    AdNetworks();
    ~AdNetworks() override;

    // Read by the simulations at every load and show; set before the first scene.
    SimulatedAdSettings settings;

    [[nodiscard]] FirstNetworkClient& firstNetwork();
    [[nodiscard]] SecondNetworkClient& secondNetwork();
    // Puts `client` in the network's place (the simulation it replaces is deleted).
    void Install(std::unique_ptr<FirstNetworkClient> client);
    void Install(std::unique_ptr<SecondNetworkClient> client);

    // What the simulations draw on the screen (the house ad's picture is set here); and the
    // simulations themselves, none once a real client is installed.
    [[nodiscard]] AdOverlay& overlay() { return *overlay_; }
    [[nodiscard]] SimulatedFirstNetwork* simulatedFirst() { return simulatedFirst_; }
    [[nodiscard]] SimulatedSecondNetwork* simulatedSecond() { return simulatedSecond_; }

    void Attached(Engine& engine) override;
    void PointerStep(Engine& engine) override;
    void UpdateStep(Engine& engine) override;
    void EndOfFrameStep(Engine& engine) override;

private:
    std::unique_ptr<AdOverlay> overlay_;
    std::unique_ptr<FirstNetworkClient> first_;
    std::unique_ptr<SecondNetworkClient> second_;
    SimulatedFirstNetwork* simulatedFirst_ = nullptr;  // first_, while it is the simulation
    SimulatedSecondNetwork* simulatedSecond_ = nullptr;
};

}  // namespace squish
