// When a front end's loop may stop pacing at its frame rate and wait for input instead.
//
// Only once the picture has not changed for `stillSeconds` and nothing is due later: no routine,
// delayed or posted call, or scene load waiting (a routine's wait for seconds has to be stepped),
// no source playing, no full-screen ad up. Even then the wait is cut into slices no longer than
// the engine's largest frame step (Time::maximumDeltaTime), so the frame after a wait steps the
// time that really passed: a component counting seconds in its Update sees the same game time as
// at the full frame rate, only in fewer, longer frames.
#pragma once

#include "platform/engine.h"

namespace squish {

struct IdleWaitPolicy {
    float stillSeconds = 1.0f;  // s without a change of the picture before waiting
    float longestWait = 0.25f;  // s, at most (and below the engine's largest frame step)
};

// True when nothing but input can give the game something to do (see above).
[[nodiscard]] bool NothingScheduled(Engine& engine);

// Seconds the loop may wait for an input event before its next frame; 0 keeps the frame rate.
// `stillSeconds`: real time since the picture last changed.
[[nodiscard]] float IdleWaitSeconds(Engine& engine, float stillSeconds, const IdleWaitPolicy& policy = {});

}  // namespace squish
