// How the simulated ad networks behave: what a load gives, how long it takes, how often the
// player skips. Plain data the command line sets before the first scene.
#pragma once

namespace squish {

enum class AdFill {
    Fill,   // every load succeeds
    Empty,  // the network has nothing to show: loads fail with "No fill"
    Fail,   // loads fail with an error
};

struct SimulatedAdSettings {
    AdFill fill = AdFill::Fill;
    float loadDelay = 0.5f;  // s of unscaled time from a load request to its result
    // 0..1: the share of rewarded videos (first network) and second-network shows the simulated
    // player skips (closed early, no reward); drawn from the engine's Random.
    float skipShare = 0.0f;
};

}  // namespace squish
