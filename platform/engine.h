// The engine layer's main face: scene objects, transforms, components, scenes, routines, time,
// random, messages, and the base types (vectors, colours, geometry, the log). Headless and
// portable; front ends drive it one frame at a time. Game code includes only the faces at the
// root of platform/ (this one, input.h, storage.h, device.h, mesh.h, physics.h, render.h, ui.h,
// audio.h, ads.h, analytics.h, tween.h); the folders behind them are the engine's own.
//
// ---------------------------------------------------------------------------------------------
// One frame (Engine::RunFrame), in this order:
//  1. Time: deltaTime = min(real frame time, maximumDeltaTime) * timeScale; game time advances.
//  2. Input: the events the front end pushed become this frame's input state.
//  3. Systems' pointer step (collider pointer notifications, user-interface events).
//  4. Systems' contact step (contacts that began since the last frame).
//  5. Start() of every active, enabled component that has not started yet.
//  6. Update() of every active, enabled component, in creation order; then the systems' update
//     step (the ad networks deliver their due events, tweens set their values).
//  7. Routines waiting for the next frame, for game-time seconds or for a background load;
//     delayed calls that are due; then the calls posted with Engine::Post, in the order posted.
//  8. LateUpdate(); then the systems' after-late step (mesh modifiers upload their meshes).
//  9. Render (the front end's render callback).
// 10. Routines waiting for the end of the frame.
// 11. Objects marked for removal are destroyed; a requested scene load takes effect; the
//     preference store is written when something changed; the systems' end-of-frame step (the
//     analytics log is written).
//
// Lifecycle of a component: Awake (creation) -> OnEnable -> Start -> Update/LateUpdate ... ->
// OnDisable -> OnDestroy. Awake runs once, when the object is first active in the hierarchy.
// Inside a CreationBatch (every scene build is one) Awake and OnEnable of the new components are
// held back until the batch ends, so a builder can set fields first and every creation step of
// a scene runs before any start-up step. Outside a batch, AddComponent runs them at once.
// Deactivating an object stops its components' routines; disabling a component does not.
// Delayed calls (Invoke) run even while the object is inactive and end only with the component.
// ---------------------------------------------------------------------------------------------
#pragma once

#include "platform/base/color.h"
#include "platform/base/coroutine.h"
#include "platform/base/geometry.h"
#include "platform/base/job_pool.h"
#include "platform/base/log.h"
#include "platform/base/math.h"
#include "platform/base/random.h"
#include "platform/core/engine.h"
