// Soap bubbles: an emitter releases bubbles one by one; each rises while swaying sideways, lives
// for a limited time, and pops with a burst of particles and a pop sound when the player taps it.
//
// A bubble whose time is up leaves the scene; the emitter keeps it, hidden, and sends it out again
// as its next new bubble (every setting back to the template's, randomised afresh), so after the
// first few bubbles the toy makes no new objects. A bubble without an emitter above it is destroyed.
//
// Positions are in the toy's frame: the space of the emitter's parent (the toy's root), or the
// world when the emitter has none. With the root at the origin, unrotated and unscaled, they are
// world positions; a scene places and scales the whole toy by its root.
#pragma once

#include <span>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace squish {

class SoapBubble;

class SoapBubblesGun : public Component {
public:
    Prefab soapBubblePrefab;  // the bubble copied for each new bubble (carries a SoapBubble)
    float rate = 0.5f;        // bubbles per second; 0 becomes 0.01 at start-up
    float time = 0.0f;        // s since the last bubble
    std::vector<Ref<AudioSource>> popSounds;

    void Start() override;
    // A new bubble every 1 / rate seconds, on the first frame at or after that interval.
    void Update() override;
    // Plays one pop sound picked at random; called by a bubble when it pops.
    void PlayPopSound();
    // Releases one bubble at x = -4 .. 3 (a whole number), the emitter's height, depth 0.
    void ShootBubble();
    // Takes back a bubble that left the scene (hidden), to send it out again.
    void Recycle(SoapBubble& bubble);

    [[nodiscard]] std::span<const Operation> Operations() const override;

private:
    std::vector<Ref<SoapBubble>> spare_;  // bubbles that left the scene, newest last
};

class SoapBubble : public Component {
public:
    // Set on the template; each copy varies them at its start-up.
    float upSpeed = 1.0f;        // rising speed, units per second
    float upSpeedFork = 0.3f;    // half-width of the random change of upSpeed
    float sideMagnitude = 0.3f;  // sway amplitude, units
    float sideFrequency = 2.0f;  // sway angular frequency, radians per second
    float lifetime = 8.0f;       // s until the bubble disappears
    float life = 0.0f;           // s lived
    Vector2 initialPos;          // position at start-up in the toy's frame (x: the sway centre)
    Ref<ParticleSystem> explodeParticles;
    Ref<Renderer> renderer;
    Ref<Collider2D> collider;

    static constexpr float kRemoveAfterPop = 3.0f;  // s from the pop to the bubble's removal

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnMouseDown() override { Explode(); }
    // Pops: the burst plays, the bubble turns invisible and untappable (it keeps moving), the
    // emitter plays a pop sound, and the bubble goes 3 s later (earlier if its lifetime ends).
    // A bubble pops once.
    void Explode();
    // Takes the bubble out of the scene (the delayed removal after a pop, or its lifetime's end):
    // back to its emitter, or destroyed when it has none.
    void RemoveBubble();
    // A bubble the emitter sends out again at `localPosition` (under the emitter): the template's
    // settings, intact and visible, its start-up run afresh before its next frame.
    void Respawn(Vector3 localPosition);
    [[nodiscard]] bool popped() const { return popped_; }

    [[nodiscard]] std::span<const Operation> Operations() const override;

private:
    // The toy's frame: the parent of the nearest emitter above, else none (the world).
    [[nodiscard]] const Transform* Frame() const;
    void BeginLife();  // the start-up: settings varied, initialPos and scale taken

    struct Settings {
        float upSpeed, upSpeedFork, sideMagnitude, sideFrequency, lifetime;
        Vector3 scale;
    };
    Settings template_{};  // as the template set them, kept at creation
    bool popped_ = false;
    bool removing_ = false;
    bool startPending_ = false;  // respawned: the start-up runs on the next frame
    int respawnFrame_ = -1;
};

}  // namespace squish
