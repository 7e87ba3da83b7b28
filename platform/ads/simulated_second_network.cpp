#include "platform/ads/simulated_second_network.h"

namespace squish {

SimulatedSecondNetwork::SimulatedSecondNetwork(Engine& engine, const SimulatedAdSettings& settings, AdOverlay& overlay)
    : engine_(engine), settings_(settings), overlay_(overlay) {}

void SimulatedSecondNetwork::Initialize(std::string_view gameId, bool testMode) {
    gameId_ = gameId;
    testMode_ = testMode;
    initialized_ = true;
}
void SimulatedSecondNetwork::Show() {}
void SimulatedSecondNetwork::Show(std::string_view, ShowOptions) {}
void SimulatedSecondNetwork::Step() {}
void SimulatedSecondNetwork::StartLoad() {}
void SimulatedSecondNetwork::Finish(ShowResult) {}

}  // namespace squish
