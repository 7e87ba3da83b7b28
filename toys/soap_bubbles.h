// Soap bubbles: an emitter releases bubbles one by one; each rises while swaying sideways, lives
// for a limited time, and pops with a burst of particles and a pop sound when the player taps it.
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

    [[nodiscard]] std::span<const Operation> Operations() const override;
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

    void Start() override;
    void Update() override;
    void OnMouseDown() override { Explode(); }
    // Pops: the burst plays, the bubble turns invisible and untappable (it keeps moving), the
    // emitter plays a pop sound, and the bubble goes 3 s later (earlier if its lifetime ends).
    // A bubble pops once.
    void Explode();
    // Destroys the bubble's object (the delayed removal after a pop).
    void RemoveBubble();
    [[nodiscard]] bool popped() const { return popped_; }

    [[nodiscard]] std::span<const Operation> Operations() const override;

private:
    // The toy's frame: the parent of the nearest emitter above, else none (the world).
    [[nodiscard]] const Transform* Frame() const;
    bool popped_ = false;
    bool removing_ = false;
};

}  // namespace squish
