#include "frontend/idle_wait.h"

#include <algorithm>

#include "platform/ads.h"
#include "platform/audio.h"

namespace squish {

bool NothingScheduled(Engine& engine) {
    if (engine.HasScheduledWork()) return false;
    if (const Mixer* mixer = engine.FindSystem<Mixer>(); mixer && mixer->playingCount() > 0) return false;
    if (AdNetworks* ads = engine.FindSystem<AdNetworks>(); ads && ads->overlay().fullScreenShown()) return false;
    return true;
}

float IdleWaitSeconds(Engine& engine, float stillSeconds, const IdleWaitPolicy& policy) {
    if (stillSeconds < policy.stillSeconds || !NothingScheduled(engine)) return 0.0f;
    // Just below the largest step, so the next frame's time is not cut short.
    return std::max(0.0f, std::min(policy.longestWait, engine.time.maximumDeltaTime * 0.9f));
}

}  // namespace squish
